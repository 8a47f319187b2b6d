"""Many climate records at once: a folder of climate files (as the program
reads Inputm.txt) mapped to their summaries per class, on the processes of
this machine or on a Dask cluster.

    python3 many_records.py FOLDER              # a LocalCluster of 2 workers
    python3 many_records.py FOLDER SCHEDULER    # an existing cluster, e.g.
                                                # tcp://scheduler:8786

The same function, summarise, runs in each worker; varno releases the GIL
while it computes, so threads of one worker compute at once too.
"""

import concurrent.futures
import pathlib
import sys

import varno


def summarise(path):
    """The summary per class of the climate file at `path`, with its stamps."""
    stamps, temperature, humidity = varno.read_input(path)
    return varno.summary(varno.compute(temperature, humidity), stamps)


def climate_files(folder):
    return sorted(pathlib.Path(folder).glob("*.txt"))


def with_futures(folder, workers=None):
    """{file name: summary} for the files of `folder`, on a process pool."""
    paths = climate_files(folder)
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        return dict(zip((p.name for p in paths), pool.map(summarise, paths)))


def with_dask(folder, client):
    """{file name: summary} for the files of `folder`, on the Dask cluster
    that `client` (a dask.distributed.Client) is connected to. The workers
    read the files: on a cluster of several machines, `folder` is a shared
    one."""
    paths = climate_files(folder)
    futures = client.map(summarise, [str(p) for p in paths])
    return dict(zip((p.name for p in paths), client.gather(futures)))


def main(argv):
    from dask.distributed import Client, LocalCluster

    folder = argv[1]
    if len(argv) > 2:
        client = Client(argv[2])
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1))
    with client:
        for name, table in with_dask(folder, client).items():
            print(f"{name}:\n{table}\n")


if __name__ == "__main__":
    main(sys.argv)
