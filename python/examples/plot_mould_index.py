# %% [markdown]
# # The mould index over time
#
# A notebook-style example (each `# %%` is a cell): a climate file read as
# the program reads it, the mould index of the six classes computed, and
# plotted over the record's own time stamps with matplotlib.
#
#     python3 plot_mould_index.py [CLIMATE] [PICTURE]
#
# (defaults: the bundled example climate, mould_index.png)

# %%
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")  # a file, not a window; drop this line in a notebook
import matplotlib.pyplot as plt
import pandas as pd

import varno

here = pathlib.Path(__file__).resolve().parent
climate = sys.argv[1] if len(sys.argv) > 1 else here.parents[1] / "examples" / "Inputm.txt"
picture = sys.argv[2] if len(sys.argv) > 2 else "mould_index.png"

# %% The record and its mould index, as a frame on the hours' dates
stamps, temperature, humidity = varno.read_input(climate)
m = pd.DataFrame(varno.compute(temperature, humidity), columns=list(varno.CLASSES),
                 index=pd.to_datetime(stamps))

# %% What each class comes to
print(varno.summary(m.to_numpy(), stamps))

# %% m over time, one line per class, the level m = 1 marked
fig, ax = plt.subplots(figsize=(10, 4.5), layout="constrained")
for title in varno.CLASSES:
    ax.plot(m.index, m[title], label=title, linewidth=1)
ax.axhline(1.0, color="grey", linestyle=":", linewidth=1)
ax.set_title(f"Mould index of {pathlib.Path(climate).name}")
ax.set_xlabel("Time")
ax.set_ylabel("Mould index m")
ax.legend(title="Exposure class", ncols=2)
fig.savefig(picture, dpi=100)
print(f"wrote {picture}")
