"""Reads a bundle archive the way an independent tool would: tests every entry's CRC, lists the
entries in archive order and unpacks them into a folder. Prints JSON on stdout."""
import json
import sys
import zipfile

archive, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as bundle:
    bad = bundle.testzip()
    entries = [{"name": info.filename, "method": info.compress_type, "size": info.file_size}
               for info in bundle.infolist()]
    bundle.extractall(folder)
print(json.dumps({"bad": bad, "entries": entries}))
