#!/usr/bin/env python3
"""Times whole processes side by side: every command runs once a round, in turn, for many
rounds, so that all of them share whatever load the machine has, and the medians of their wall
and processor times (user + system, of every process of a pipeline) are printed as JSON.

    side_by_side.py ROUNDS COMMAND...

Each COMMAND is a JSON list of stages, each stage a list of words; a stage's output goes to the
next one's input, the last one's to /dev/null. A stage of one word "<FILE" gives the first
stage its input from FILE instead of /dev/null. Example:
    side_by_side.py 300 '[["zcat", "f.pcf.gz"], ["wc", "-c"]]' '[["<", "in.txt"], ["tilemo"]]'
"""

import json
import os
import statistics
import sys
import time


def run(stages):
    """Runs one pipeline to its end; its wall and processor seconds."""
    source = os.open(os.devnull, os.O_RDONLY)
    if stages and stages[0][0] == "<":
        os.close(source)
        source = os.open(stages[0][1], os.O_RDONLY)
        stages = stages[1:]
    sink = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    children = []
    for i, words in enumerate(stages):
        last = i == len(stages) - 1
        if last:
            out_read, out_write = None, sink
        else:
            out_read, out_write = os.pipe()
        actions = [(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, out_write, 1)]
        children.append(os.posix_spawnp(words[0], words, os.environ, file_actions=actions))
        os.close(source)
        if not last:
            os.close(out_write)
            source = out_read
    processor = 0.0
    for pid in children:
        _, status, usage = os.wait4(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"side_by_side: {stages} failed with status {os.waitstatus_to_exitcode(status)}")
        processor += usage.ru_utime + usage.ru_stime
    wall = time.perf_counter() - start
    os.close(sink)
    return wall, processor


def measure(commands, rounds):
    """The median wall and processor seconds of each command, run in turn for `rounds` rounds."""
    for command in commands:  # warm the page cache
        run(command)
    walls = [[] for _ in commands]
    processors = [[] for _ in commands]
    for _ in range(rounds):
        for i, command in enumerate(commands):
            wall, processor = run(command)
            walls[i].append(wall)
            processors[i].append(processor)
    return [{"wall": statistics.median(w), "processor": statistics.median(p), "runs": len(w)}
            for w, p in zip(walls, processors)]


def main():
    commands = [json.loads(argument) for argument in sys.argv[2:]]
    json.dump(measure(commands, int(sys.argv[1])), sys.stdout)
    print()


if __name__ == "__main__":
    main()
