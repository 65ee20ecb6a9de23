+ A three-axis mill without arcs; its feeds are written on every line.
POST_NAME = "Mill (inch)"
FILE_EXTENSION = "..nc"
UNITS = "inches"
LINE_ENDING = "[10]"

var FEED_RATE = [F|C|F|1.1]
var X_POSITION = [X|A|X|1.4]
var Y_POSITION = [Y|A|Y|1.4]
var Z_POSITION = [Z|A|Z|1.4]
var SPINDLE_SPEED = [SPEED|A|S|1.0]
var TOOL_NUMBER = [TOOL|A|T|1.0]
var SAFE_Z_HEIGHT = [SAFE|A|Z|1.3]

BEGIN HEADER
"G20 G90"
"T[TOOL] M6"
"[SPEED] M3"
"G0 [SAFE]"

begin RAPID_MOVE
"G0[X][Y][Z]"

begin FIRST_FEED_MOVE
"G1[X][Y][Z][F]"

begin FEED_MOVE
"G1[X][Y][Z]"

begin NEW_SEGMENT
"M0"

begin FOOTER
"G0 [SAFE]"
"M5"
"M30"

function on_tool_change()
  x = 5
end
