N10     G50     X0      Y0      Z0
N20     G00     X-10
