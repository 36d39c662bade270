"""Runs the browser tests and closes with one line of counts."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

suite = unittest.defaultTestLoader.discover(HERE, pattern="test_*.py")
result = unittest.TextTestRunner(verbosity=2).run(suite)
failed = len(result.failures) + len(result.errors)
print("browser: %d passed, %d failed" % (result.testsRun - failed - len(result.skipped), failed)
      + (", %d skipped" % len(result.skipped) if result.skipped else ""))
sys.exit(1 if failed or result.testsRun == 0 else 0)
