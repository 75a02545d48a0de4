N10     G50     X100    Y100    Z100

N30     G01     Y5      X3      F100
N40     M02
