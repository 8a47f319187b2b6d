// The page's server against hostile request paths, sent raw over a socket
// so that no client tidies them first: each gets a 400 (or stays inside the
// served folder), and the server answers the next request all the same.
//
// Environment: VARNO_SITE (the built page, build/web/site).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {connect} from 'node:net';
import {serve} from '../serve.mjs';

const site = process.env.VARNO_SITE;
assert.ok(site, 'VARNO_SITE must be set');
let server;
let port;

before(async () => {
  server = await serve(site, 0);
  port = server.address().port;
});
after(() => server?.close());

// The status line's code for `path` as sent, byte for byte.
function statusOf(path) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    let reply = '';
    socket.on('data', (chunk) => {
      reply += chunk.toString('latin1');
    });
    socket.on('end', () => done(Number(/^HTTP\/1\.1 (\d{3})/.exec(reply)?.[1] ?? 0)));
    socket.on('error', fail);
    // Written, not ended: a half-closed socket is dropped unanswered.
    socket.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`, 'latin1');
  });
}

test('malformed or hostile paths get 400, and the server goes on answering', async () => {
  const cases = [
    ['/%E0%A4%A', 400],            // a malformed escape
    ['/%', 400],
    ['/%C0%AF', 400],             // an overlong encoding of '/'
    ['/index.html%00.txt', 400],  // a NUL
    ['/..%2f..%2fetc%2fpasswd', 400],
    ['/%2e%2e%5c%2e%2e%5cetc', 400],
    [`/${'a'.repeat(5000)}`, 400],
    ['/../../etc/passwd', 404],   // the URL's own steps stay inside the folder
    ['/no-such-file.js', 404],
  ];
  for (const [path, want] of cases) {
    assert.equal(await statusOf(path), want, path.slice(0, 40));
    assert.equal(await statusOf('/'), 200, `after ${path.slice(0, 40)}`);
  }
  assert.equal(await statusOf('/main.js'), 200);
});
