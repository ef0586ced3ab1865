"""GTIN digit helpers for the comparison and check scripts: the check digit and the UPC-E to UPC-A expansion
(the forms in which ZBar reports UPC-A and UPC-E symbols)."""


def check_digit(digits):
    """The modulo-10 check digit of a digit string (weights 3 and 1 from the right)."""
    odd = sum(int(d) for d in digits[::-1][0::2])
    even = sum(int(d) for d in digits[::-1][1::2])
    return str((10 - (3 * odd + even) % 10) % 10)


def upce_to_upca(upce):
    """The 11 digits of the UPC-A form of a UPC-E number system and six digits (a check digit behind is ignored)."""
    ns, d = upce[0], upce[1:7]
    last = d[5]
    if last in "012":
        body = d[0:2] + last + "0000" + d[2:5]
    elif last == "3":
        body = d[0:3] + "00000" + d[3:5]
    elif last == "4":
        body = d[0:4] + "00000" + d[4]
    else:
        body = d[0:5] + "0000" + last
    return ns + body


def upce_to_ean13(upce):
    """The EAN-13 form in which ZBar reports a UPC-E symbol of 8 digits; None for another length."""
    if len(upce) != 8:
        return None
    return "0" + upce_to_upca(upce) + upce[7]
