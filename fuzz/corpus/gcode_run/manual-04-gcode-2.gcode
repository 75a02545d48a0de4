N10     G90     G71     G17
N20     G57     R1
N30     G01     Z-1
N40     G91     G01     X10
N50     G90     G00     Z5
N60     G58
N70     T01     M06
N80     G50     X100    Y100    Z100
N90     G00     X0      Y0      Z5      F100
N100    G59     R1      C3
N110    M02
