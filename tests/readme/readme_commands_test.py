#!/usr/bin/env python3
"""The README commands check itself: a README's commands are found, and each one that fails,
however it fails, is counted as a failure, so that a broken README command cannot pass."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import readme_commands  # noqa: E402

README = """\
# A README

```sh
true                      # passes
false                     # fails
```

Then, as an indented block:

    exit 3
    echo a | false
    false; true
    test -e scratch-file || touch scratch-file

Inline: `scripts/missing.sh` is a command, `printf` is not.
"""


class ReadmeCommandsTest(unittest.TestCase):
    def test_the_commands_of_fences_indented_blocks_and_inline_paths(self):
        self.assertEqual(readme_commands.readme_commands(README), [
            "true", "false", "exit 3", "echo a | false", "false; true",
            "test -e scratch-file || touch scratch-file", "scripts/missing.sh"])

    def test_every_failing_command_is_a_failure_and_no_passing_one_is(self):
        commands = readme_commands.readme_commands(README)
        with tempfile.TemporaryDirectory() as scratch:
            failures = readme_commands.run_commands(commands, {}, scratch, dict(os.environ))
            self.assertTrue(os.path.exists(os.path.join(scratch, "scratch-file")))
        self.assertEqual(failures, [
            "false ended with status 1",
            "exit 3 ended with status 3",
            "echo a | false ended with status 1",  # a pipe fails when any part fails
            "false; true ended with status 1",     # the first failure ends the command
            "scripts/missing.sh ended with status 127",
        ])

    def test_a_skipped_command_is_not_run(self):
        failures = readme_commands.run_commands(["false"], {"false": "a reason"}, ".",
                                                dict(os.environ))
        self.assertEqual(failures, [])


if __name__ == "__main__":
    unittest.main()
