#!/usr/bin/env bash
# Runs one libFuzzer target in fork mode on every core until its coverage has stopped
# growing for FLAT seconds and it has made at least GOAL runs, or until LIMIT seconds
# have passed; then prints its runs, edges and time, and the runs it had made when its
# coverage last grew (what a goal of runs is chosen from). A crash ends it with status 1.
#   fuzz/run.sh FUZZER CORPUS SEEDS LOG JOBS GOAL [FLAT] [LIMIT]
set -u
fuzzer=$1 corpus=$2 seeds=$3 log=$4 jobs=$5 goal=$6 flat=${7:-120} limit=${8:-600}
mkdir -p "$corpus"
start=$(date +%s)
"$fuzzer" -fork="$jobs" -max_total_time="$limit" "$corpus" "$seeds" >"$log" 2>&1 &
pid=$!
edges=0 runs=0 grew=$start grewRuns=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 5
  # Fork mode prints "#RUNS: cov: EDGES ft: ..." as it merges each job's findings.
  last=$(grep -E '^#[0-9]+: cov: [0-9]+' "$log" | tail -n 1)
  [ -n "$last" ] || continue
  now_runs=${last%%:*}; now_runs=${now_runs#\#}
  now_edges=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last")
  if [ "$now_edges" -gt "$edges" ]; then grew=$(date +%s) grewRuns=$now_runs; fi
  edges=$now_edges runs=$now_runs
  if [ $(( $(date +%s) - grew )) -ge "$flat" ] && [ "$runs" -ge "$goal" ]; then
    # SIGTERM: a job started with & in a script ignores SIGINT.
    kill -TERM "$pid" 2>/dev/null
    break
  fi
done
wait "$pid"
status=$?
elapsed=$(( $(date +%s) - start ))
if grep -qE 'ERROR: libFuzzer|==ERROR|deadly signal|crash-' "$log" || { [ "$status" -ne 0 ] && [ "$status" -ne 130 ] && [ "$status" -ne 143 ] && [ "$status" -ne 72 ]; }; then
  tail -n 40 "$log"
  echo "$(basename "$fuzzer"): FAILED (status $status)"
  exit 1
fi
echo "$(basename "$fuzzer"): $runs runs, $edges edges, ${elapsed} s (goal $goal runs; the edges last grew at run $grewRuns, flat for $(( $(date +%s) - grew )) s at the end)"
