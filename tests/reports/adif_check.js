// Checks each record of an ADIF file with the tcadif library: one JSON line
// per record, {"ok":true,"qso":{...}} or {"ok":false,"error":"..."}. Before
// the library sees a record, every tag's length must cover exactly the
// value's bytes (a blank or a line end follows it).
'use strict';
const fs = require('fs');
const { ADIF } = require('tcadif');

const text = fs.readFileSync(process.argv[2], 'latin1');
const eoh = text.indexOf('<EOH>');
const header = text.slice(0, eoh + 5) + '\r\n';
const records = text.slice(eoh + 5).split('<eor>').slice(0, -1);

for (const rec of records) {
  const tag = /<([A-Za-z_]+):(\d+)(?::[A-Za-z])?>/g;
  let m, lengthFault = null;
  while ((m = tag.exec(rec)) !== null) {
    const start = m.index + m[0].length;
    const after = rec.charAt(start + Number(m[2]));
    if (after !== ' ' && after !== '\r') {
      lengthFault = `length of ${m[1]} does not end at its value`;
      break;
    }
  }
  if (lengthFault) {
    console.log(JSON.stringify({ ok: false, error: lengthFault }));
    continue;
  }
  try {
    const qsos = ADIF.parse(header + rec + '<eor>\r\n').toObject().qsos;
    console.log(JSON.stringify({ ok: true, qso: qsos[0] }));
  } catch (e) {
    console.log(JSON.stringify({ ok: false, error: String(e.message) }));
  }
}
