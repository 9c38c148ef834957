'use strict';
// The cloud service's live event channel on loopback: Socket.IO 2 over Engine.IO 3, websocket
// transport. A connection must carry "Authorization: <type> <token>" and the cookie
// "accessToken=<token, percent-encoded>" for a token it accepts; any other is refused with the
// error "Authentication required". A "message:create" sent by a client is stored as a message and
// announced to every connected client. Control requests switch its faults and read what it recorded.
//
//   node server.js [--port N] [--host H] [--ping-interval MS] [--ping-timeout MS]
//                  [--token-type T] [--accept TOKEN]... [--account-url URL]
//
// --account-url accepts any token that the cloud stand-in's account request accepts (the demo);
// --accept names tokens accepted outright (the tests). On start it prints "listening <port>".
//
// POST /_standin/control with one JSON object:
//   {"action":"accept","token":T}             accept T from now on
//   {"action":"push","event":E,"payload":P}   announce event E with P to every connected client
//   {"action":"raw","text":X}                 send X as one websocket text frame to every client
//   {"action":"drop"}                         close every connection (websocket close)
//   {"action":"cut"}                          cut every connection at once (no close frame)
//   {"action":"freeze"}                       stop reading every connection: no pong, nothing read
// GET /_standin/record: {"connections":[{id, url, headers, accepted, reason, pings, packets, open}]}
// where headers are [name, value] pairs as sent and packets the Socket.IO packets as they arrived.

const http = require('http');
const socketio = require('socket.io');

function parseArguments(argv) {
  const options = {
    port: 0,
    host: '127.0.0.1',
    pingInterval: 25000,
    pingTimeout: 5000,
    tokenType: 'Bearer',
    accepted: new Set(),
    accountUrl: null,
  };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    const value = argv[i + 1];
    if (value === undefined) {
      fail(`${name} needs a value`);
    }
    ++i;
    switch (name) {
      case '--port': options.port = wholeNumber(name, value); break;
      case '--host': options.host = value; break;
      case '--ping-interval': options.pingInterval = wholeNumber(name, value); break;
      case '--ping-timeout': options.pingTimeout = wholeNumber(name, value); break;
      case '--token-type': options.tokenType = value; break;
      case '--accept': options.accepted.add(value); break;
      case '--account-url': options.accountUrl = value; break;
      default: fail(`unknown option ${name}`);
    }
  }
  return options;
}

function fail(message) {
  process.stderr.write(`live-channel: ${message}\n`);
  process.exit(2);
}

function wholeNumber(name, text) {
  if (!/^[0-9]+$/.test(text)) {
    fail(`${name} takes a whole number`);
  }
  return Number(text);
}

const options = parseArguments(process.argv.slice(2));
const connections = [];
let nextMessage = 1;

function header(request, name) {
  const value = request.headers[name];
  return Array.isArray(value) ? value.join(', ') : value;
}

// The raw value of the cookie, exactly as sent.
function cookieValue(request, name) {
  const cookies = header(request, 'cookie');
  if (!cookies) {
    return undefined;
  }
  for (const pair of cookies.split(';')) {
    const equals = pair.indexOf('=');
    if (equals > 0 && pair.slice(0, equals).trim() === name) {
      return pair.slice(equals + 1).trim();
    }
  }
  return undefined;
}

// A percent-encoded URI data string: every character but the unreserved ones escaped.
function decodeDataString(text) {
  if (!/^(?:[A-Za-z0-9\-._~]|%[0-9A-Fa-f]{2})*$/.test(text)) {
    return undefined;
  }
  try {
    return decodeURIComponent(text);
  } catch (e) {
    return undefined;
  }
}

// The account of a token the cloud stand-in accepts, or nothing.
function accountOf(authorization) {
  return new Promise((resolve) => {
    if (!options.accountUrl) {
      resolve(null);
      return;
    }
    const request = http.get(options.accountUrl, { headers: { Authorization: authorization, Accept: 'application/json' } },
      (response) => {
        let body = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => { body += chunk; });
        response.on('end', () => {
          try {
            resolve(response.statusCode === 200 ? JSON.parse(body).data || null : null);
          } catch (e) {
            resolve(null);
          }
        });
      });
    request.on('error', () => resolve(null));
    request.setTimeout(5000, () => request.destroy());
  });
}

async function check(request) {
  const authorization = header(request, 'authorization') || '';
  const prefix = options.tokenType + ' ';
  if (!authorization.startsWith(prefix)) {
    return { reason: 'no Authorization header of the token type' };
  }
  const token = authorization.slice(prefix.length);
  const cookie = cookieValue(request, 'accessToken');
  if (cookie === undefined) {
    return { reason: 'no accessToken cookie' };
  }
  if (decodeDataString(cookie) !== token) {
    return { reason: 'the accessToken cookie is not the percent-encoded token' };
  }
  if (options.accepted.has(token)) {
    return { user: null };
  }
  const account = await accountOf(authorization);
  return account ? { user: account } : { reason: 'the token is not accepted' };
}

function recordOf(conn) {
  return connections.find((c) => c.id === conn.id);
}

function control(body) {
  const clients = Object.values(io.engine.clients);
  switch (body.action) {
    case 'accept':
      if (typeof body.token !== 'string') {
        return 'accept needs a token';
      }
      options.accepted.add(body.token);
      return null;
    case 'push':
      if (typeof body.event !== 'string') {
        return 'push needs an event';
      }
      io.emit(body.event, body.payload);
      return null;
    case 'raw':
      if (typeof body.text !== 'string') {
        return 'raw needs a text';
      }
      clients.forEach((conn) => conn.transport.socket.send(body.text));
      return null;
    case 'drop':
      clients.forEach((conn) => conn.close());
      return null;
    case 'cut':
      clients.forEach((conn) => conn.transport.socket.terminate());
      return null;
    case 'freeze':
      clients.forEach((conn) => conn.transport.socket._socket.pause());
      return null;
    default:
      return 'unknown action';
  }
}

function answer(response, status, json) {
  const text = JSON.stringify(json);
  response.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  response.end(text);
}

const server = http.createServer((request, response) => {
  if (request.method === 'GET' && request.url === '/_standin/record') {
    answer(response, 200, { connections });
    return;
  }
  if (request.method === 'POST' && request.url === '/_standin/control') {
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      let parsed;
      try {
        parsed = JSON.parse(body);
      } catch (e) {
        answer(response, 400, { ok: false, error: 'the body is not JSON' });
        return;
      }
      const error = parsed && typeof parsed === 'object' ? control(parsed) : 'the body is not an object';
      answer(response, error ? 400 : 200, error ? { ok: false, error } : { ok: true });
    });
    return;
  }
  // Socket.IO answers its own path before this handler runs.
  answer(response, 404, { ok: false, error: 'not found' });
});

const io = socketio(server, {
  transports: ['websocket'],
  pingInterval: options.pingInterval,
  pingTimeout: options.pingTimeout,
  cookie: false,
  serveClient: false,
});

// Before Socket.IO's own listener, which runs the checks below at once.
io.engine.prependListener('connection', (conn) => {
  const rawHeaders = conn.request.rawHeaders;
  const headers = [];
  for (let i = 0; i + 1 < rawHeaders.length; i += 2) {
    headers.push([rawHeaders[i], rawHeaders[i + 1]]);
  }
  const record = { id: conn.id, url: conn.request.url, headers, accepted: null, reason: null, pings: 0, packets: [], open: true };
  connections.push(record);
  conn.on('packet', (packet) => {
    if (packet.type === 'ping') {
      ++record.pings;
    } else if (packet.type === 'message') {
      record.packets.push(String(packet.data));
    }
  });
  conn.on('close', () => { record.open = false; });
});

io.use((socket, next) => {
  const record = recordOf(socket.conn);
  check(socket.request).then((outcome) => {
    if (record) {
      record.accepted = !outcome.reason;
      record.reason = outcome.reason || null;
    }
    socket.user = outcome.user || null;
    next(outcome.reason ? new Error('Authentication required') : undefined);
  });
});

io.on('connection', (socket) => {
  socket.on('message:create', (payload) => {
    if (!payload || typeof payload !== 'object' || typeof payload.bundleSpot !== 'string' ||
        typeof payload.message !== 'string') {
      return;
    }
    const now = new Date().toISOString();
    io.emit('message:create', {
      id: `live-message-${nextMessage++}`,
      createdAt: now,
      updatedAt: now,
      type: 'text',
      bundleSpot: payload.bundleSpot,
      bundle: null,
      project: null,
      message: payload.message,
      sender: socket.user,
      mentionees: [],
    });
  });
});

server.listen(options.port, options.host, () => {
  process.stdout.write(`listening ${server.address().port}\n`);
});

process.on('SIGTERM', () => process.exit(0));
