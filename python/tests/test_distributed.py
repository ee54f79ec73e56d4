"""minimize on a dask.distributed cluster: Client.map returns futures."""

import pytest

import kavrex
from problems import shifted_sphere

distributed = pytest.importorskip("distributed")


# tornado, under distributed 2022.12, warns of its own event-loop calls.
@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_minimize_on_a_local_cluster():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            result = kavrex.minimize(shifted_sphere, [0.0] * 4, -5.0, 5.0, target=1e-8,
                                     map=client.map, seed=2024)
    assert result.stop_reason == "target"
    # The cluster evaluates what the built-in map would: the same run.
    assert kavrex.minimize(shifted_sphere, [0.0] * 4, -5.0, 5.0, target=1e-8,
                           seed=2024).history == result.history
