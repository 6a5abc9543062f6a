#include "source_lanes.h"

#include "core/torrserver_answer.h"
#include "core/torznab_answer.h"

namespace qb::service {

namespace {

constexpr int kMostAsked = 100;

std::string statusProblem(const Lane& lane, long status) {
    if (lane.source.kind == SourceKind::Torznab && (status == 401 || status == 403)) {
        return "the indexer refused the request (HTTP " + std::to_string(status) +
               "): is its apikey right?";
    }
    if (status == 401) {
        return "TorrServer asks for a user and password (HTTP 401): give them in its address, "
               "http://user:password@host:port";
    }
    if (status == 400 && lane.reads != Lane::Reads::Torznab) {
        return "this search of TorrServer is switched off in its settings (HTTP 400)";
    }
    return "HTTP " + std::to_string(status);
}

} // namespace

std::vector<Lane> lanesOf(const std::vector<SourceAddress>& sources, const SourceRequest& request) {
    std::vector<Lane> lanes;
    for (const SourceAddress& source : sources) {
        if (source.kind == SourceKind::Torznab) {
            lanes.push_back(
                {source,
                 torznabSearchAddress(source.address, request.newest ? "" : request.text,
                                      request.categories, kMostAsked),
                 Lane::Reads::Torznab});
            continue;
        }
        if (!request.newest) {
            lanes.push_back({source, torrServerSearchAddress(source.address, false, request.text),
                             Lane::Reads::TorrServerIndex});
        }
        lanes.push_back(
            {source,
             torrServerSearchAddress(source.address, true, request.newest ? "" : request.text),
             Lane::Reads::TorrServerIndexers});
    }
    return lanes;
}

SourceAnswer askLane(const Lane& lane, const FetchLimits& limits, const std::atomic<bool>& stop) {
    const Fetched fetched = fetch(lane.url, limits, stop);
    SourceAnswer answer;
    if (!fetched.failure.empty()) {
        answer.error = fetched.failure;
        return answer;
    }
    if (fetched.status != 200) {
        answer.error = statusProblem(lane, fetched.status);
        return answer;
    }
    const std::string name = sourceName(lane.source);
    switch (lane.reads) {
    case Lane::Reads::Torznab:
        return readTorznabAnswer(fetched.body, name);
    case Lane::Reads::TorrServerIndex:
        return readTorrServerAnswer(fetched.body, TorrServerRoute::BuiltIn, name);
    case Lane::Reads::TorrServerIndexers:
        return readTorrServerAnswer(fetched.body, TorrServerRoute::Torznab, name);
    }
    return answer;
}

} // namespace qb::service
