// The course packages (SCORM 1.2 zips, build-web/scorm/): each manifest
// as SCORM 1.2's content packaging has it, and a package run by a course
// platform's stand-in (the tests' own: an API object the lesson finds in
// the window above it), which hears the lesson begun, completed when the
// program's run ends, and finished when the page goes.
// Run by ./check web (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const site = require('./site_support.js');

const session = site.useSite();
const packages = path.join(path.dirname(site.siteDir), 'scorm');

// A package unpacked into a folder of its own (removed after the test),
// with the names of the files it holds.
function unpacked(t, name) {
  const zip = fs.readdirSync(packages).find((file) => file.endsWith(`-scorm-${name}.zip`));
  assert.ok(zip, `a package for ${name}`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bitlab-scorm-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  execFileSync('python3', ['-m', 'zipfile', '-e', path.join(packages, zip), folder]);
  const files = [];
  (function walk(at, prefix) {
    for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
      if (entry.isDirectory()) walk(path.join(at, entry.name), prefix + entry.name + '/');
      else files.push(prefix + entry.name);
    }
  })(folder, '');
  return { folder, files };
}

// The manifest as the browser's XML parser reads it: what SCORM 1.2's
// rules look at.
async function manifestOf(folder) {
  const page = await session.browser.newPage();
  const read = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'application/xml');
    const cp = 'http://www.imsproject.org/xsd/imscp_rootv1p1p2';
    const adlcp = 'http://www.adlnet.org/xsd/adlcp_rootv1p2';
    const all = (name) => Array.from(doc.getElementsByTagNameNS(cp, name));
    const organizations = all('organizations')[0];
    return {
      wellFormed: doc.getElementsByTagName('parsererror').length === 0,
      root: [doc.documentElement.namespaceURI, doc.documentElement.localName],
      schema: [all('schema')[0].textContent, all('schemaversion')[0].textContent],
      defaultOrganization: organizations.getAttribute('default'),
      organizations: all('organization').map((element) => element.getAttribute('identifier')),
      identifiers: Array.from(doc.querySelectorAll('[identifier]'), (element) => element.getAttribute('identifier')),
      items: all('item').map((item) => ({
        ref: item.getAttribute('identifierref'), parameters: item.getAttribute('parameters'),
        title: item.getElementsByTagNameNS(cp, 'title')[0].textContent,
      })),
      resources: all('resource').map((resource) => ({
        identifier: resource.getAttribute('identifier'), type: resource.getAttribute('type'),
        scormType: resource.getAttributeNS(adlcp, 'scormtype'), href: resource.getAttribute('href'),
        files: Array.from(resource.getElementsByTagNameNS(cp, 'file'), (file) => file.getAttribute('href')),
        dependencies: Array.from(resource.getElementsByTagNameNS(cp, 'dependency'), (dependency) => dependency.getAttribute('identifierref')),
      })),
    };
  }, fs.readFileSync(path.join(folder, 'imsmanifest.xml'), 'utf8'));
  await page.close();
  return read;
}

test('every package\'s manifest keeps SCORM 1.2\'s rules, its lessons in the syllabus\'s order', async (t) => {
  for (const [name, lessons] of [['showword', ['showword']], ['topic-1', ['showword', 'maskshow', 'groupfmt', 'splitsum']]]) {
    const { folder, files } = unpacked(t, name);
    const manifest = await manifestOf(folder);
    assert.ok(files.includes('imsmanifest.xml'), 'the manifest at the package\'s root');
    assert.equal(manifest.wellFormed, true);
    assert.deepEqual(manifest.root, ['http://www.imsproject.org/xsd/imscp_rootv1p1p2', 'manifest']);
    assert.deepEqual(manifest.schema, ['ADL SCORM', '1.2']);
    assert.ok(manifest.organizations.includes(manifest.defaultOrganization), 'the default organization is there');
    assert.equal(new Set(manifest.identifiers).size, manifest.identifiers.length, 'identifiers unique');
    assert.ok(manifest.identifiers.every((identifier) => /^[A-Za-z_][\w.-]*$/.test(identifier)), 'identifiers are XML names');
    const byId = new Map(manifest.resources.map((resource) => [resource.identifier, resource]));
    assert.deepEqual(manifest.items.map((item) => item.title), lessons);
    for (const item of manifest.items) {
      const resource = byId.get(item.ref);
      assert.ok(resource, `${item.title}: its resource`);
      assert.deepEqual([resource.type, resource.scormType, resource.href, item.parameters],
        ['webcontent', 'sco', `${item.title}.html`, '?embed'], item.title);
    }
    for (const resource of manifest.resources) {
      assert.ok(['sco', 'asset'].includes(resource.scormType), resource.identifier);
      assert.deepEqual(resource.dependencies.filter((ref) => !byId.has(ref)), [], `${resource.identifier}: dependencies`);
      assert.deepEqual(resource.files.filter((file) => !files.includes(file)), [], `${resource.identifier}: files in the zip`);
    }
    const listed = new Set(manifest.resources.flatMap((resource) => resource.files));
    assert.deepEqual(files.filter((file) => file !== 'imsmanifest.xml' && !listed.has(file)), [], 'every file listed');
    assert.equal(files.some((file) => /\.bin$|^sw\.js$|^index\.html$/.test(file)), false, 'what a folder of files opens, no more');
  }
});

// A course platform's stand-in: its page holds SCORM 1.2's API (what the
// lesson calls is written down) and opens the lesson in a frame.
const kPlatform = `<!DOCTYPE html><html lang="en"><title>A platform</title>
<script>
window.heard = [];
window.API = {};
['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSGetLastError', 'LMSGetErrorString',
  'LMSGetDiagnostic'].forEach(function (name) {
  window.API[name] = function () {
    window.heard.push([name].concat(Array.prototype.slice.call(arguments)));
    return name === 'LMSGetLastError' ? '0' : name === 'LMSGetValue' ? '' : 'true';
  };
});
</script>
<iframe id="lesson" src="LAUNCH" width="760" height="600"></iframe>`;

test('a package run by a platform: begun, completed when the run ends, finished when the page goes', async (t) => {
  const { folder } = unpacked(t, 'showword');
  const manifest = await manifestOf(folder);
  const launch = manifest.resources.find((resource) => resource.scormType === 'sco').href + manifest.items[0].parameters;
  fs.writeFileSync(path.join(folder, 'platform.html'), kPlatform.replace('LAUNCH', launch));
  const server = await site.startServer({ root: folder });
  t.after(() => server.close());
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/platform.html`);
  const frame = page.frame({ url: /showword\.html\?embed$/ });
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  const heard = () => page.evaluate(() => window.heard.map((call) => call.join(' ')));
  assert.deepEqual(await heard(), ['LMSInitialize '], 'begun, and nothing more while it runs');
  await frame.click('#terminal');
  await page.keyboard.type('5\n');
  await frame.waitForFunction(() => document.body.dataset.waiting === 'key');
  await page.keyboard.press('x');
  await frame.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.deepEqual(await heard(), ['LMSInitialize ', 'LMSSetValue cmi.core.lesson_status completed', 'LMSCommit ']);
  await page.evaluate(() => { document.getElementById('lesson').src = 'about:blank'; });
  await page.waitForFunction(() => window.heard.some((call) => call[0] === 'LMSFinish'));
  assert.deepEqual((await heard()).slice(-1), ['LMSFinish ']);
  assert.deepEqual(errors, []);
  await page.close();
});
