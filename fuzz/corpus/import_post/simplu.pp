POST_NAME = Mill
UNITS = inch
var TOOL_NUMBER = [TOOL|A|T|1.0]
begin HEADER
"T[TOOL] M6"
"G00 [X]"
begin RAPID_MOVE
"G0[X][Y][Z]"
begin NEW_SEGMENT
"M0"
function f()
  x = 5
end
