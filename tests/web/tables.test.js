// The programs' own tables of cases, typed into their pages as a student
// types: each line when the page waits for a line, a key when it waits for
// a key, Ctrl+D at the end of the input. What the program wrote must be
// the row's expected text, shown as the console shows it, and its exit
// status the row's. One row of each program is pasted at once instead.
// The rows come from tests/tables (build/test-tools/table_export writes
// them; BITLAB_TABLES names the file). A row that passes in node and fails
// here is a defect of the page.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site_support.js');

const rows = require('./table_rows.js');

const tables = rows.loadTables();

// Per program: up to two rows with several reads typed line by line (or
// the first row that can be typed at all), and one row pasted at once.
function chosenRows(all) {
  const candidates = all.filter(rows.typeable);
  const several = candidates.filter((row) => rows.lineCount(row) >= 3).slice(0, 2);
  const typed = several.length > 0 ? several : candidates.slice(0, 1);
  const pasted = all.find((row) => rows.typedInput(row).length <= 4000 && rows.lineCount(row) >= 3) || all[0];
  return { typed, pasted };
}

const session = site.useSite();

for (const [program, all] of Object.entries(tables)) {
  const { typed, pasted } = chosenRows(all);
  for (const [row, paste] of [...typed.map((row) => [row, false]), [pasted, true]]) {
    test(`${program}: ${row.label} (${paste ? 'pasted at once' : 'typed line by line'})`, async () => {
      const page = await session.openProgram(program, { fast: true });
      const result = await rows.runRow(site.driven(page), row, paste);
      assert.equal(result.output, rows.expectedOutput(row));
      assert.equal(result.status, String(row.status));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
}
