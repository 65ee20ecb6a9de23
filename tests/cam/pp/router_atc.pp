+================================================
+ Router with an automatic tool changer, T1-T10
+ Hand-written from the format's grammar for the tests.
+================================================

POST_NAME = "Router ATC (mm) (*.tap)"
FILE_EXTENSION = "tap"
UNITS = "MM"
LINE_ENDING = "[13][10]"
LINE_NUMBER_START = 0
LINE_NUMBER_INCREMENT = 10

VAR LINE_NUMBER = [N|A|N|1.0]
VAR SPINDLE_SPEED = [S|A|S|1.0]
VAR FEED_RATE = [F|C| F|1.1]
VAR X_POSITION = [X|C| X|1.3]
VAR Y_POSITION = [Y|C| Y|1.3]
VAR Z_POSITION = [Z|C| Z|1.3]
VAR ARC_CENTRE_I_INC_POSITION = [I|A| I|1.3]
VAR ARC_CENTRE_J_INC_POSITION = [J|A| J|1.3]
VAR X_HOME_POSITION = [XH|A| X|1.3]
VAR Y_HOME_POSITION = [YH|A| Y|1.3]
VAR Z_HOME_POSITION = [ZH|A| Z|1.3]
VAR SAFE_Z_HEIGHT = [SAFEZ|A| Z|1.3]
VAR TOOL_NUMBER = [T|A|T|1.0]

begin HEADER
"%"
"[N] G21 G90 G17"
"[N] ( [TOOLNAME] [DATE] )"
"[N] T[T] M06"
"[N] G00 [ZH]"
"[N] [S] M03"

begin TOOLCHANGE
"[N] M05"
"[N] T[T] M06"
"[N] [S] M03"

begin RAPID_MOVE
"[N] G00 [X] [Y] [Z]"

begin FIRST_FEED_MOVE
"[N] G01 [X] [Y] [Z] [F]"

begin FEED_MOVE
"[N] G01 [X] [Y] [Z]"

begin CW_ARC_MOVE
"[N] G02 [X] [Y] [I] [J] [F]"

begin CCW_ARC_MOVE
"[N] G03 [X] [Y] [I] [J] [F]"

begin PLUNGE_MOVE
"[N] G01 [Z] [F]"

begin FOOTER
"[N] G00 [ZH]"
"[N] G00 [XH] [YH]"
"[N] M05"
"[N] M30"
