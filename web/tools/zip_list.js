// The files of the site that a folder of files opens it with: a page
// loading its plain scripts (web/site/load.js). Left out: the deflated
// forms (NAME.bin) and the service worker (sw.js), which only a server's
// pages use; such a folder served still works, as from files. The site's
// zip holds these (the list for cmake -E tar --files-from, each under the
// site's folder), and so do the course packages (web/tools/make_scorm.js).
//   node zip_list.js SITE_DIR LIST
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// The files, relative to the site's folder, in a stable order.
function filesForAFolder(siteDir) {
  const files = [];
  (function walk(folder, prefix) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const relative = prefix + entry.name;
      if (entry.isDirectory()) walk(path.join(folder, entry.name), relative + '/');
      else if (!relative.endsWith('.bin') && relative !== 'sw.js') files.push(relative);
    }
  })(siteDir, '');
  return files;
}

if (require.main === module) {
  const [siteDir, list] = process.argv.slice(2);
  if (!list) {
    console.error('usage: node zip_list.js SITE_DIR LIST');
    process.exit(2);
  }
  const top = path.basename(siteDir);
  fs.writeFileSync(list, filesForAFolder(siteDir).map((file) => `${top}/${file}`).join('\n') + '\n');
}

module.exports = { filesForAFolder };
