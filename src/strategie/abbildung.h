// Every parameter is carried as an angle: the box value is the midpoint of
// its interval plus half the width times the sine of the angle, so no
// angle can leave the box.
#ifndef KAVREX_STRATEGIE_ABBILDUNG_H
#define KAVREX_STRATEGIE_ABBILDUNG_H

double get_Pi();
// Box value of angle y; -pi/2 gives lo, +pi/2 gives hi.
double map_Box(double y, double lo, double hi);
// Angle of box value x; a value on or beyond a bound gives that bound's
// angle, equal bounds give angle 0.
double map_Winkel(double x, double lo, double hi);

#endif
