// What the browser tests share: the page served from this machine in
// Debian's headless Chromium (puppeteer-core), opening a file as the user
// does, and the bytes behind the download link.
//
// Environment: VARNO_SITE (the built page), VARNO_FIXTURES (climate files
// and the native program's results for them), CHROMIUM (the browser).
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

export const site = process.env.VARNO_SITE;
export const fixtures = process.env.VARNO_FIXTURES;
assert.ok(site && fixtures, 'VARNO_SITE and VARNO_FIXTURES must be set');

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Serves `root` (the site unless told) and opens the page in a new browser:
// `viewport` as puppeteer takes it (a phone: isMobile and hasTouch),
// `locale` the browser's language, `watch(page, origin)` called before the
// page loads. Resolves to {browser, page, server, origin, problems (the
// page's uncaught errors), close()}.
export async function startPage({root = site, viewport = {width: 1200, height: 900},
                                 locale = 'en-US', watch = () => {}} = {}) {
  const server = await serve(root, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(join(tmpdir(), 'varno-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`, `--lang=${locale}`, `--accept-lang=${locale}`],
    defaultViewport: viewport,
  });
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  // The language the page reads from navigator.language and Intl.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setLocaleOverride', {locale});
  watch(page, origin);
  await page.goto(`${origin}/`, {waitUntil: 'load'});
  await page.waitForSelector('#legend button');
  const session = {
    browser, page, server, origin, problems,
    // Closes the browser and whichever server the session has by then.
    async close() {
      await browser.close();
      session.server.closeAllConnections?.();
      session.server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
  return session;
}

// Opens a file through the file picker, as the user does; waits for the
// download link or the alert.
export async function openFile(page, path) {
  const input = await page.$('input[type=file]');
  await input.uploadFile(path);
  await settled(page);
}

// Waits until the run ends: the download link, or the alert.
export function settled(page) {
  return page.waitForFunction(
    () => document.querySelector('a[download="Outputm.txt"]') ||
          document.querySelector('[role=alert]').textContent !== '',
    {timeout: 120000});
}

// The bytes behind the download link: their size and SHA-256, taken in the
// page.
export async function downloadedDigest(page) {
  return page.evaluate(async () => {
    const link = document.querySelector('a[download="Outputm.txt"]');
    const bytes = await (await fetch(link.href)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return {size: bytes.byteLength,
            sha: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('')};
  });
}

// Catches what the page saves (a picture, the CSV) where it hands it to the
// browser; `saved(page)` then gives each as {name, type, size, text (for
// text), head (its first bytes)}.
export async function catchSaves(page) {
  await page.evaluate(() => {
    window.saved = [];
    HTMLAnchorElement.prototype.click = function () {
      window.saved.push({name: this.download, href: this.href});
    };
  });
}
export async function saved(page, count) {
  await page.waitForFunction((n) => window.saved.length >= n, {}, count);
  return page.evaluate(async () => Promise.all(window.saved.map(async (s) => {
    const blob = await (await fetch(s.href)).blob();
    const textual = /svg|csv|text/.test(blob.type) || /\.(svg|csv)$/.test(s.name);
    return {name: s.name, href: s.href, type: blob.type, size: blob.size,
            text: textual ? await blob.text() : '',
            head: [...new Uint8Array(await blob.slice(0, 24).arrayBuffer())]};
  })));
}
