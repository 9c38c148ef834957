"""Reads a multipart body with Python's own e-mail parser, independent of the code under test.

Input on stdin: the Content-Type header value on the first line, then the body bytes.
Output on stdout: JSON with the boundary, the parser's defects and each part (its headers, form-data
name and file name, content type and charset, and the content in base64).
"""
import base64
import email.parser
import email.policy
import json
import sys

data = sys.stdin.buffer.read()
content_type, _, body = data.partition(b"\n")
message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
    b"Content-Type: " + content_type.strip() + b"\r\nMIME-Version: 1.0\r\n\r\n" + body)
parts = []
for part in message.iter_parts():
    parts.append({
        "headers": [[name, str(value)] for name, value in part.items()],
        "name": part.get_param("name", header="content-disposition"),
        "filename": part.get_filename(),
        "content_type": part.get_content_type(),
        "charset": part.get_content_charset(),
        "content": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
    })
print(json.dumps({
    "multipart": message.is_multipart(),
    "boundary": message.get_boundary(),
    "defects": [type(defect).__name__ for defect in message.defects],
    "parts": parts,
}))
