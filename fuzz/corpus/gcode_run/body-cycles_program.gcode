N10     G90     G71
N20     G50     X500    Y500    Z500
N30     G00     X0      Y0      Z20     F100
N40     G81     X10     Y10     Z-5     R2
N50     X20
N60     G83     X0      Y0      Z-10    R2      Q5
N70     G57     R5
N71     G91     G01     X1
N72     G90
N73     G58
N80     G59     R5      C2
N90     T1      M06
N100    G41     G01     X50     Y0
N110    X50     Y50
N120    X0      Y50
N130    X0      Y0
N140    G40
N150    G00     X0      Y0      Z20
N160    G54     X20     Y10     Z-1     D1      K0      P50
N170    G59     R6
