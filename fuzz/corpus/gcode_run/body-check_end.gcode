N10     G50     X100    Y100    Z100
N20     G00     X50
N30     G01     X60     F100
N40     G01     X70
N50     M30
