"""What /proc tells of a running program, as the measuring scripts' Python parts count it."""
import glob


def switches(pid):
    """Context switches of all the program's threads: each is a wake-up or a preemption."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        for line in open(status):
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def threads(pid):
    """The program's threads now."""
    return int(next(line.split()[1] for line in open(f"/proc/{pid}/status")
                    if line.startswith("Threads:")))
