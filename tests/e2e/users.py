"""A second user for the end-to-end tests: nobody. As root, what must run as an ordinary user
(sway, which refuses root; an engine that permissions must bind) runs as nobody through
setpriv, with nobody's group and no other."""
import os

NOBODY = 65534


def as_user(uid, argv):
    """argv run as the user uid (its group the same number), with no supplementary group."""
    return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", *argv]


def as_nobody_when_root(argv):
    """argv as nobody when the tests run as root, whose permissions nothing binds; else as is."""
    return as_user(NOBODY, argv) if os.geteuid() == 0 else list(argv)
