+ Router T1-T10
POST_NAME = "Router (mm)"
LINE_ENDING = "[13][10]"
VAR LINE_NUMBER = [N|A|N|1.0]
VAR X_POSITION = [X|C| X|1.3]
begin HEADER
"%"
"[N] G21"
"[N] ( [TOOLNAME] )"
begin RAPID_MOVE
"[N] G00 [X] [Y] [Z]"
begin CW_ARC_MOVE
"[N] G02 [X] [Y] [I] [J]"
begin FOOTER
"[N] M30"
