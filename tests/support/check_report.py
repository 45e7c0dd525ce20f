"""How a check script ends: each fault on a line of its own and status 1, or one line saying
what held and status 0."""


def report(faults, held):
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(held)
    return 0
