+ Spindle of a two-head router: T1-T20
POST_NAME = "Router_spindle"
LINE_ENDING = "[13][10]"
VAR X_POSITION = [X|C| X|1.3]
VAR FEED_RATE = [F|C| F|1.0]
begin HEADER
"G90 G21"
"T[T] M06"
"[S] M03"
begin TOOLCHANGE
"M05"
"T[T] M06"
"[S] M03"
begin RAPID_MOVE
"G00 [X] [Y] [Z]"
begin FEED_MOVE
"G01 [X] [Y] [Z] [F]"
begin CW_ARC_MOVE
"G02 [X] [Y] [I] [J] [F]"
begin CCW_ARC_MOVE
"G03 [X] [Y] [I] [J] [F]"
begin FOOTER
"M05"
"G00 [ZH]"
"M30"
