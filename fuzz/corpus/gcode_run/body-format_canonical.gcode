N10     G71

N20     G01     X5.0    Y-2(CUT HERE)
M30
