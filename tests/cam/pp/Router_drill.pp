+ Drilling unit of a two-head router: T101 - T120
POST_NAME = "Router_drill"
LINE_ENDING = "[13][10]"
VAR X_POSITION = [X|C| X|1.3]
begin HEADER
"G90 G21"
"M52 T[T]"
begin TOOLCHANGE
"M52 T[T]"
begin RAPID_MOVE
"G00 [X] [Y] [Z]"
begin FEED_MOVE
"G01 [X] [Y] [Z] [F]"
begin FOOTER
"M53"
"M30"
