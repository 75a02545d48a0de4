N10     G50     X0      Y0      Z0
N20     G01     X10     F100
N30     M02
