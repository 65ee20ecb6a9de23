// Hand-written programs in the reader's dialect (absolute millimetres, XY arcs
// by I and J) read as LinuxCNC's interpreter reads them.

#include "judecator_gcode.h"

#include <gtest/gtest.h>

namespace {

// Mixes spellings on purpose: packed and spaced words, lower case, both comment styles, a line
// number, and numbers with a bare leading or trailing point. Arc ends must stay on their circles
// when edited: G03 from (-5.5, 0.5) with I4.5 has its centre at (-1, 0.5), and the end (-1, 5) is
// also 4.5 away.
TEST(JudecatorGcode, LinuxCncStyle) {
    judecator::compara(QStringLiteral("%\n"
                                      "(Pocket and ramp)\n"
                                      "G21 G90 G17\n"
                                      "T1 M6\n"
                                      "S18000 M3\n"
                                      "G0 Z5\n"
                                      "G0 X10 Y10\n"
                                      "G1 Z-1 F300\n"
                                      "G1X30Y10F800\n"
                                      "g1 x30 y30\n"
                                      "G2 X10 Y30 I-10 J0\n"
                                      "G3 X10 Y10 I0 J-10 ; back down\n"
                                      "G1 X20 Y20 Z-2 (ramp)\n"
                                      "N100 G0 Z5\n"
                                      "T2 M6\n"
                                      "M3 S12000\n"
                                      "G0 X-5.5 Y.5\n"
                                      "G1 Z-.75 F250.\n"
                                      "G02 X-5.5 Y.5 I2.25 J0 (a whole circle)\n"
                                      "G03 X-1 Y5 I4.5 J0\n"
                                      "G0 Z5\n"
                                      "M5\n"
                                      "M30\n"
                                      "%\n"));
}

// Here the last number of a line touches the carriage return, which must not become part of it.
// The bare X50 relies on the G1 before it, so it cuts from (45, 20) to (50, 20) at Z-0.5 with F600
// still in force. The G2 ends where it starts, which makes it a whole circle of radius 5 about
// (30, 0).
TEST(JudecatorGcode, GrblStyleWithCarriageReturns) {
    judecator::compara(QStringLiteral("G21G90\r\n"
                                      "M3 S12000\r\n"
                                      "G0Z3.000\r\n"
                                      "G0X0.000Y0.000\r\n"
                                      "G1Z-0.500F150\r\n"
                                      "G1X25.000Y0.000F600\r\n"
                                      "G2X25.000Y0.000I5.000J0.000\r\n"
                                      "G3X35.000Y10.000I10.000J0.000\r\n"
                                      "G1 X45 Y20\r\n"
                                      "X50\r\n"
                                      "G0Z3.000\r\n"
                                      "M5\r\n"
                                      "M2\r\n"));
}

} // namespace
