// Writes the course packages: SCORM 1.2 zips that a course platform takes
// and serves itself, one for each program and one for each topic of the
// syllabus (its programs in the syllabus's order, a lesson each). A package
// holds its programs' pages, opened embedded (?embed), and what they load
// as a folder of files does (web/tools/zip_list.js), with its manifest
// (imsmanifest.xml). The page completes the lesson when a run of the
// program ends (web/page/scorm.js).
//   node make_scorm.js SITE_DIR SYLLABUS.tsv OUT_DIR VERSION CMAKE
// writes OUT_DIR/bitlab-VERSION-scorm-NAME.zip and
// OUT_DIR/bitlab-VERSION-scorm-topic-N.zip.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { filesForAFolder } = require('./zip_list.js');

const [siteDir, syllabusFile, outDir, version, cmake] = process.argv.slice(2);
if (!cmake) {
  console.error('usage: node make_scorm.js SITE_DIR SYLLABUS.tsv OUT_DIR VERSION CMAKE');
  process.exit(2);
}

function xml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// The syllabus's topics: {title, programs}, in its order.
const topics = fs.readFileSync(syllabusFile, 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => {
    const [title, , programs] = line.split('\t');
    return { title, programs: programs.split(' ') };
  });
const everyProgram = topics.flatMap((topic) => topic.programs);

// A program's own files; the rest of a folder's files every page shares
// (the index left out: it links to every program).
function ownFiles(name) {
  return [`${name}.html`, `programs/${name}.js`, `code/${name}.js`];
}
const folder = filesForAFolder(siteDir).filter((file) => file !== 'index.html');
const owned = new Set(everyProgram.flatMap(ownFiles));
const shared = folder.filter((file) => !owned.has(file));
for (const name of everyProgram) {
  const missing = ownFiles(name).filter((file) => !folder.includes(file));
  if (missing.length > 0) {
    console.error(`make_scorm: ${name} lacks ${missing.join(', ')}`);
    process.exit(1);
  }
}

// SCORM 1.2's manifest: one organization, an item (a lesson) for each
// program, each a SCO resource of its own files that depends on the
// shared files (an asset).
function manifest(identifier, title, programs) {
  const files = (list, indent) => list.map((file) => `${indent}<file href="${xml(file)}"/>\n`).join('');
  const items = programs.map((name) =>
    `      <item identifier="item-${name}" identifierref="sco-${name}" isvisible="true" parameters="?embed">\n` +
    `        <title>${xml(name)}</title>\n` +
    '      </item>\n').join('');
  const resources = programs.map((name) =>
    `    <resource identifier="sco-${name}" type="webcontent" adlcp:scormtype="sco" href="${name}.html">\n` +
    files(ownFiles(name), '      ') +
    '      <dependency identifierref="shared"/>\n' +
    '    </resource>\n').join('');
  return '<?xml version="1.0" encoding="UTF-8"?>\n' +
    `<manifest identifier="${identifier}" version="${xml(version)}"\n` +
    '          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"\n' +
    '          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"\n' +
    '          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"\n' +
    '          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd ' +
    'http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd ' +
    'http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">\n' +
    '  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n  </metadata>\n' +
    '  <organizations default="bitlab">\n' +
    '    <organization identifier="bitlab">\n' +
    `      <title>${xml(title)}</title>\n` +
    items +
    '    </organization>\n' +
    '  </organizations>\n' +
    '  <resources>\n' +
    resources +
    '    <resource identifier="shared" type="webcontent" adlcp:scormtype="asset">\n' +
    files(shared, '      ') +
    '    </resource>\n' +
    '  </resources>\n' +
    '</manifest>\n';
}

// A package: its files copied into a folder of its own, zipped from there.
function writePackage(name, title, programs) {
  const staging = path.join(outDir, 'staging', name);
  fs.rmSync(staging, { recursive: true, force: true });
  const files = shared.concat(programs.flatMap(ownFiles));
  for (const file of files) {
    fs.mkdirSync(path.dirname(path.join(staging, file)), { recursive: true });
    fs.copyFileSync(path.join(siteDir, file), path.join(staging, file));
  }
  fs.writeFileSync(path.join(staging, 'imsmanifest.xml'), manifest(`bitlab-${name}`, title, programs));
  const list = path.join(outDir, 'staging', `${name}.txt`);
  fs.writeFileSync(list, ['imsmanifest.xml'].concat(files).join('\n') + '\n');
  const zip = path.resolve(outDir, `bitlab-${version}-scorm-${name}.zip`);
  fs.rmSync(zip, { force: true });
  execFileSync(cmake, ['-E', 'tar', 'cf', zip, '--format=zip', `--files-from=${list}`], { cwd: staging });
  fs.rmSync(staging, { recursive: true, force: true });
  fs.rmSync(list);
}

fs.mkdirSync(outDir, { recursive: true });
fs.rmSync(path.join(outDir, 'staging'), { recursive: true, force: true });
for (const name of everyProgram) writePackage(name, `bitlab: ${name}`, [name]);
topics.forEach((topic, at) => writePackage(`topic-${at + 1}`, `bitlab: ${topic.title}`, topic.programs));
fs.rmSync(path.join(outDir, 'staging'), { recursive: true, force: true });
