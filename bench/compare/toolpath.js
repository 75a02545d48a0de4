// Times the gcode-toolpath library on a G-code file, in-process: node toolpath.js FILE
// Prints the lines per second of interpreting the whole file into line and arc segments.
'use strict';
const fs = require('fs');
const Toolpath = require('gcode-toolpath');

const file = process.argv[2];
const text = fs.readFileSync(file, 'utf8');
const lines = text.split('\n').length - 1;
let segments = 0;
const toolpath = new Toolpath({
    addLine: () => { ++segments; },
    addArcCurve: () => { ++segments; },
});
const start = process.hrtime.bigint();
toolpath.loadFromStringSync(text);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(JSON.stringify({ lines, segments, seconds, linesPerSecond: lines / seconds }));
