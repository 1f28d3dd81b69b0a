// Times Mono's binary formatter on the benchmark's record (Samples.Big) for
// bench/save_io.cpp: prints {"writeNs": …, "readNs": …, "bytes": …} (best of the rounds).
//   SaveBench.exe PRODUCERS CRAFT_ITEMS SURVIVORS ROUNDS
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveBench {
    static int Main(string[] args) {
        int producers = int.Parse(args[0]), craftItems = int.Parse(args[1]), survivors = int.Parse(args[2]);
        int rounds = args.Length > 3 ? int.Parse(args[3]) : 5;
        var data = Samples.Big(producers, craftItems, survivors);
        var formatter = new BinaryFormatter();
        byte[] bytes = null;
        double bestWrite = double.MaxValue, bestRead = double.MaxValue;
        for (int r = 0; r < rounds + 1; r++) {
            var sw = Stopwatch.StartNew();
            using (var ms = new MemoryStream()) {
                formatter.Serialize(ms, data);
                bytes = ms.ToArray();
            }
            double w = sw.Elapsed.TotalMilliseconds * 1e6;
            sw.Restart();
            using (var ms = new MemoryStream(bytes)) formatter.Deserialize(ms);
            double rd = sw.Elapsed.TotalMilliseconds * 1e6;
            if (r == 0) continue;  // the first round pays for the JIT
            bestWrite = Math.Min(bestWrite, w);
            bestRead = Math.Min(bestRead, rd);
        }
        Console.WriteLine("{\"writeNs\": " + bestWrite.ToString("F0") + ", \"readNs\": " + bestRead.ToString("F0") +
                          ", \"bytes\": " + bytes.Length + "}");
        return 0;
    }
}
