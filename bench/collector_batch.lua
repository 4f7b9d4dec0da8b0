-- wrk's script for bench/collector_bench.sh: posts batches of 100 valid events to /v1/events, each
-- batch from one of 10,000 installs per wrk thread, with sequence numbers that never repeat, so that
-- every event is new and stored; at the end prints one line `bench {...}` of what wrk measured.
local batchSize = 100
local installs = 10000
local threads = {}
local nextThread = 0

function setup(thread)
  thread:set("threadNo", nextThread)
  nextThread = nextThread + 1
  table.insert(threads, thread)
end

local sent = 0
local templates = {
  '"start_wave","params":{"wave_index":%d,"try":%d}',
  '"buy_unit","params":{"unit_level":%d}',
  '"merge","params":{"unit_level":%d}',
  '"lose_wave","params":{"wave_index":%d,"try":%d}',
}

function request()
  local install = string.format("%08x%024x", threadNo, sent % installs)
  local session = string.format("%08x%024x", threadNo + 4096, sent % installs)
  local firstSeq = math.floor(sent / installs) * batchSize + 1
  sent = sent + 1
  local events = {}
  for i = 0, batchSize - 1 do
    local kind = templates[i % 4 + 1]
    local body = string.format(kind, i % 30, i % 3)
    events[#events + 1] = string.format(
      '{"event":%s,"flush":false,"install":"%s","session":"%s","seq":%d,"utc_ms":%d,"game_time":%.2f,' ..
      '"version":"0.1.0","content":"9f86d081884c7d65"}',
      body, install, session, firstSeq + i, 1767225600000 + i * 1000, i * 1.5)
  end
  return wrk.format("POST", nil, {["Content-Type"] = "application/json"}, "[" .. table.concat(events, ",") .. "]")
end

function done(summary, latency, requests)
  local refused = summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write +
      summary.errors.timeout
  io.write(string.format(
    'bench {"requests":%d,"refused":%d,"seconds":%.3f,"p50_ms":%.3f,"p90_ms":%.3f,"p99_ms":%.3f,"max_ms":%.3f}\n',
    summary.requests, refused, summary.duration / 1e6, latency:percentile(50) / 1e3, latency:percentile(90) / 1e3,
    latency:percentile(99) / 1e3, latency.max / 1e3))
end
