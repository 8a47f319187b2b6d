// The page without its server: after one visit the service worker serves
// the page, the module and the chart library, and the example computes with
// the server stopped. A new version of the page is fetched at a later visit
// and takes over at the next one, and the page says so both times.
//
// Environment: as harness.mjs.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {downloadedDigest, fixtures, openFile, sha256, site, startPage} from './harness.mjs';
import {serve} from '../serve.mjs';

let session;
let page;
let root;
let port;

before(async () => {
  // A copy of the site, for a new version of it later.
  root = mkdtempSync(join(tmpdir(), 'varno-site-'));
  cpSync(site, root, {recursive: true});
  session = await startPage({root});
  page = session.page;
  port = session.server.address().port;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 30000});
});
after(async () => {
  await session?.close();
  rmSync(root, {recursive: true, force: true});
});

function stopServer(server) {
  server.closeAllConnections();
  return new Promise((done) => server.close(done));
}

test('the page is installable: a manifest with a name and an icon', async () => {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'Varno for prediction of mould growth');
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.icons.length > 0);
});

test('with the server stopped, the page reloads and computes the example', async () => {
  await stopServer(session.server);
  await page.reload({waitUntil: 'load'});
  await page.waitForSelector('#legend button');
  await openFile(page, join(fixtures, 'example.txt'));
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  const expected = readFileSync(join(fixtures, 'example.out'));
  assert.deepEqual(await downloadedDigest(page), {size: expected.length, sha: sha256(expected)});
  assert.deepEqual(session.problems, []);
});

test('a new version is fetched at a visit and used, with a word, at the next', async () => {
  // A new version of the site, as the build writes one: a page that
  // differs, and so a service worker of another version.
  const index = readFileSync(join(root, 'index.html'), 'utf8');
  writeFileSync(join(root, 'index.html'), index.replace('<h1>Varno</h1>', '<h1>Varno</h1><!-- v2 -->'));
  const worker = readFileSync(join(root, 'sw.js'), 'utf8');
  writeFileSync(join(root, 'sw.js'), worker.replace(/const VERSION = '[^']*'/, "const VERSION = 'v2'"));
  session.server = await serve(root, port);
  await page.reload({waitUntil: 'load'});
  await page.waitForSelector('#update:not([hidden])', {timeout: 30000});
  assert.match(await page.$eval('#update', (e) => e.textContent), /new version of Varno .* next visit/);
  // This visit still shows the version it opened with.
  assert.ok(!(await page.content()).includes('<!-- v2 -->'));
  // The next visit comes once the new version has taken over, which the
  // browser does a moment after the old one's last page has closed: until
  // then a visit is still the old version's. The browser's own view of the
  // service workers tells when (the old version is then redundant).
  const next = await session.browser.newPage();
  const devtools = await next.createCDPSession();
  const replaced = new Promise((done) => {
    devtools.on('ServiceWorker.workerVersionUpdated', ({versions}) => {
      if (versions.some((v) => v.status === 'redundant')) done();
    });
  });
  await devtools.send('ServiceWorker.enable');
  await page.close();
  page = next;
  let waited;
  await Promise.race([replaced, new Promise((done, failed) => {
    waited = setTimeout(() => failed(new Error('the new version did not take over')), 30000);
  })]).finally(() => clearTimeout(waited));
  await devtools.detach();
  await page.goto(`http://127.0.0.1:${port}/`, {waitUntil: 'load'});
  await page.waitForSelector('#update:not([hidden])');
  assert.equal(await page.$eval('#update', (e) => e.textContent),
               'Varno has been updated since your last visit.');
  assert.ok((await page.content()).includes('<!-- v2 -->'));
});
