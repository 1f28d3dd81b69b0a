// The reference peer of the interop tests: Mono's own binary formatter writes and reads
// the mirror classes.
//   SaveMirror.exe write SAMPLE OUT     serialize a named sample
//   SaveMirror.exe check SAMPLE IN      deserialize IN, compare it with the sample (exit 1 on a difference)
//   SaveMirror.exe rewrite IN OUT       deserialize IN and serialize it again
//   SaveMirror.exe big P C S OUT        serialize Samples.Big(P producers, C craft items, S survivors)
//   SaveMirror.exe show IN              deserialize IN and print it as JSON (the whole-process
//                                       benchmark's reference for `ashgrove save show`)
using System;
using System.Collections;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveMirror {
    static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "write") {
                Write(Samples.Make(args[1]), args[2]);
                return 0;
            }
            if (args.Length == 3 && args[0] == "check") {
                var read = Read(args[2]);
                string diff = Diff(Samples.Make(args[1]), read, "SavingData");
                if (diff == null) return 0;
                Console.Error.WriteLine("difference at " + diff);
                return 1;
            }
            if (args.Length == 3 && args[0] == "rewrite") {
                Write(Read(args[1]), args[2]);
                return 0;
            }
            if (args.Length == 5 && args[0] == "big") {
                Write(Samples.Big(int.Parse(args[1]), int.Parse(args[2]), int.Parse(args[3])), args[4]);
                return 0;
            }
            if (args.Length == 2 && args[0] == "show") {
                var stdout = new StreamWriter(Console.OpenStandardOutput(), new System.Text.UTF8Encoding(false), 1 << 16);
                var printer = new JsonPrinter(stdout);
                printer.Value(Read(args[1]), 0);
                stdout.Write('\n');
                stdout.Flush();
                return 0;
            }
            Console.Error.WriteLine("usage: write SAMPLE OUT | check SAMPLE IN | rewrite IN OUT | big P C S OUT | show IN");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 3;
        }
    }

    static void Write(object root, string path) {
        using (var fs = File.Create(path)) new BinaryFormatter().Serialize(fs, root);
    }

    static SavingData Read(string path) {
        using (var fs = File.OpenRead(path)) return (SavingData)new BinaryFormatter().Deserialize(fs);
    }

    static string Show(object o) { return o == null ? "null" : o.ToString(); }

    // field-by-field comparison; floats by their bits, date-times by ticks and kind,
    // dictionaries in enumeration order
    static string Diff(object a, object b, string path) {
        if (a == null || b == null) return a == null && b == null ? null : path + ": " + Show(a) + " vs " + Show(b);
        Type t = a.GetType();
        if (t != b.GetType()) return path + ": " + t + " vs " + b.GetType();
        if (t == typeof(float)) {
            int x = BitConverter.ToInt32(BitConverter.GetBytes((float)a), 0);
            int y = BitConverter.ToInt32(BitConverter.GetBytes((float)b), 0);
            return x == y ? null : path + ": float bits " + x.ToString("x8") + " vs " + y.ToString("x8");
        }
        if (t == typeof(DateTime)) {
            var x = (DateTime)a;
            var y = (DateTime)b;
            return x.Ticks == y.Ticks && x.Kind == y.Kind ? null : path + ": " + x.Ticks + "/" + x.Kind + " vs " + y.Ticks + "/" + y.Kind;
        }
        if (t.IsPrimitive || t.IsEnum || t == typeof(string))
            return a.Equals(b) ? null : path + ": " + Show(a) + " vs " + Show(b);
        if (a is IDictionary) {
            var x = (IDictionary)a;
            var y = (IDictionary)b;
            if (x.Count != y.Count) return path + ": " + x.Count + " entries vs " + y.Count;
            var ex = x.GetEnumerator();
            var ey = y.GetEnumerator();
            int i = 0;
            while (ex.MoveNext() && ey.MoveNext()) {
                string d = Diff(ex.Key, ey.Key, path + "[" + i + "].key") ?? Diff(ex.Value, ey.Value, path + "[" + i + "].value");
                if (d != null) return d;
                i++;
            }
            return null;
        }
        if (a is IList) {
            var x = (IList)a;
            var y = (IList)b;
            if (x.Count != y.Count) return path + ": " + x.Count + " items vs " + y.Count;
            for (int i = 0; i < x.Count; i++) {
                string d = Diff(x[i], y[i], path + "[" + i + "]");
                if (d != null) return d;
            }
            return null;
        }
        foreach (var f in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            string d = Diff(f.GetValue(a), f.GetValue(b), path + "." + f.Name);
            if (d != null) return d;
        }
        return null;
    }
}

// The record as indented JSON, the way `ashgrove save show` prints it: fields in order,
// enumerations as integers, dictionaries as [key, value] pairs, date-times as ticks and kind.
class JsonPrinter {
    readonly TextWriter w;
    public JsonPrinter(TextWriter w) { this.w = w; }

    void Indent(int depth) { w.Write('\n'); w.Write(new string(' ', 2 * depth)); }

    void Text(string s) {
        w.Write('"');
        foreach (char ch in s) {
            if (ch == '"' || ch == '\\') { w.Write('\\'); w.Write(ch); }
            else if (ch < ' ') w.Write("\\u" + ((int)ch).ToString("x4"));
            else w.Write(ch);
        }
        w.Write('"');
    }

    public void Value(object o, int depth) {
        if (o == null) { w.Write("null"); return; }
        Type t = o.GetType();
        if (o is string) { Text((string)o); return; }
        if (o is bool) { w.Write((bool)o ? "true" : "false"); return; }
        if (o is float) { w.Write(((float)o).ToString("R", System.Globalization.CultureInfo.InvariantCulture)); return; }
        if (t.IsEnum) { w.Write(Convert.ToInt32(o)); return; }
        if (o is int) { w.Write((int)o); return; }
        if (o is DateTime) {
            var d = (DateTime)o;
            w.Write("{"); Indent(depth + 1); w.Write("\"ticks\": " + d.Ticks + ",");
            Indent(depth + 1); w.Write("\"kind\": " + (int)d.Kind); Indent(depth); w.Write("}");
            return;
        }
        if (o is IDictionary) {
            var d = (IDictionary)o;
            if (d.Count == 0) { w.Write("[]"); return; }
            w.Write("[");
            bool first = true;
            foreach (DictionaryEntry e in d) {
                if (!first) w.Write(",");
                first = false;
                Indent(depth + 1); w.Write("[");
                Indent(depth + 2); Value(e.Key, depth + 2); w.Write(",");
                Indent(depth + 2); Value(e.Value, depth + 2);
                Indent(depth + 1); w.Write("]");
            }
            Indent(depth); w.Write("]");
            return;
        }
        if (o is IList) {
            var l = (IList)o;
            if (l.Count == 0) { w.Write("[]"); return; }
            w.Write("[");
            for (int i = 0; i < l.Count; i++) {
                if (i > 0) w.Write(",");
                Indent(depth + 1); Value(l[i], depth + 1);
            }
            Indent(depth); w.Write("]");
            return;
        }
        w.Write("{");
        bool firstField = true;
        foreach (var f in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            if (!firstField) w.Write(",");
            firstField = false;
            Indent(depth + 1); w.Write("\"" + f.Name + "\": ");
            Value(f.GetValue(o), depth + 1);
        }
        Indent(depth); w.Write("}");
    }
}
