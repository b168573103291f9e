"""Writes the TorchScript model that the graph tests run.

forward(a, b) returns (a + b, a * 2, calls): calls counts the module's runs, so a test can tell
how often the model really ran. encode(a, b) returns (a - b,) and counts as well.
"""
import sys

import torch


class Probe(torch.nn.Module):
    calls: int

    def __init__(self):
        super().__init__()
        self.calls = 0

    def forward(self, a: torch.Tensor, b: torch.Tensor):
        self.calls += 1
        return a + b, a * 2.0, torch.full([1, 1], float(self.calls), device=a.device)

    @torch.jit.export
    def encode(self, a: torch.Tensor, b: torch.Tensor):
        self.calls += 1
        return a - b, torch.full([1, 1], float(self.calls), device=a.device)


if __name__ == "__main__":
    torch.jit.save(torch.jit.script(Probe()), sys.argv[1])
