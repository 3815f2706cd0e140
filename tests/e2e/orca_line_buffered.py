#!/usr/bin/python3
"""Runs Orca with its debug log line-buffered, so that a test reads each utterance as soon
as it is said: orca_line_buffered.py [orca's arguments] --debug-file LOG"""
import builtins
import runpy
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def open_line_buffered(file, mode="r", buffering=-1, *arguments, **options):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *arguments, **options)


builtins.open = open_line_buffered
sys.argv[0] = "orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
