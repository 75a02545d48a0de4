N10     G90     G71
N20     G50     X100    Y100    Z100
(ROUGH PASS)
N30     G00     X10     Y10     Z90
N40     T1      M06
N50     S1200   M03
N60     M08
N70     G01     Z80     F150
N80     G02     X30     Y10     R10
N90     G03     X10     Y10     I-10    J0
N100    G01     X10     Y10
N110    M00
N120    G04     X0.5
N125    G91     G00     Z5
N130    M09
N140    M05
N150    M02
