// Lists the files of the site's zip, one a line (for cmake -E tar
// --files-from): the site as a folder of files opens it, a page loading
// its plain scripts (web/site/load.js). Left out: the deflated forms
// (NAME.bin) and the service worker (sw.js), which only a server's pages
// use; the folder served still works, as from files.
//   node zip_list.js SITE_DIR LIST
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [siteDir, list] = process.argv.slice(2);
if (!list) {
  console.error('usage: node zip_list.js SITE_DIR LIST');
  process.exit(2);
}
const top = path.basename(siteDir);
const files = [];
(function walk(folder, prefix) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) walk(path.join(folder, entry.name), relative + '/');
    else if (!relative.endsWith('.bin') && relative !== 'sw.js') files.push(`${top}/${relative}`);
  }
})(siteDir, '');
fs.writeFileSync(list, files.join('\n') + '\n');
