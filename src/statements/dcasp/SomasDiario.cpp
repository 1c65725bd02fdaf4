#include "statements/dcasp/SomasDiario.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QStringList>
#include <utility>

namespace tavrin::dcasp {

namespace {

QStringView semBrancosFinais(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.first(n);
}

std::optional<QString> texto(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.asString());
}

QStringList lista(std::initializer_list<const char*> valores)
{
    QStringList l;
    for (const char* v : valores)
        l << QString::fromUtf8(v);
    return l;
}

// substring(valor from de for n) in (valores); null matches nothing.
bool trechoEm(const std::optional<QString>& valor, int de, int n, const QStringList& valores)
{
    if (!valor)
        return false;
    const QStringView trecho = QStringView(*valor).mid(de - 1, n);
    for (const QString& v : valores)
        if (semBrancosFinais(trecho) == semBrancosFinais(v))
            return true;
    return false;
}

} // namespace

bool igualSql(const QString& a, const QString& b)
{
    return semBrancosFinais(a) == semBrancosFinais(b);
}

Filtro ref(int de, int n, std::initializer_list<const char*> valores)
{
    return [de, n, l = lista(valores)](const GrupoDiario& g) { return trechoEm(g.referencia, de, n, l); };
}

Filtro nd(int de, int n, std::initializer_list<const char*> valores)
{
    return [de, n, l = lista(valores)](const GrupoDiario& g) { return trechoEm(g.nd, de, n, l); };
}

Filtro fs(int de, int n, std::initializer_list<const char*> valores)
{
    return [de, n, l = lista(valores)](const GrupoDiario& g) { return trechoEm(g.fs, de, n, l); };
}

Filtro nrEm(const QStringList& valores)
{
    return [l = valores](const GrupoDiario& g) { return trechoEm(g.nr, 1, 10, l); };
}

Filtro nrFora(const QStringList& valores)
{
    return [l = valores](const GrupoDiario& g) { return !trechoEm(g.nr, 1, 10, l); };
}

Filtro e(Filtro a, Filtro b)
{
    return [a = std::move(a), b = std::move(b)](const GrupoDiario& g) { return a(g) && b(g); };
}

Filtro todas()
{
    return [](const GrupoDiario&) { return true; };
}

Contas conta(const char* codigo)
{
    return {{QString::fromUtf8(codigo)}, false};
}

Contas contas(std::initializer_list<const char*> codigos)
{
    Contas c;
    for (const char* codigo : codigos)
        c.codigos.push_back(QString::fromUtf8(codigo));
    return c;
}

Contas prefixo(const char* inicio)
{
    return {{QString::fromUtf8(inicio)}, true};
}

SomasDiario::SomasDiario(std::vector<GrupoDiario> grupos)
{
    for (GrupoDiario& g : grupos) {
        const QString chave = semBrancosFinais(g.conta).toString();
        porConta_[chave].push_back(std::move(g));
    }
}

Currency SomasDiario::somar(const Contas& c, const Filtro& f, int debito, int credito, int outro) const
{
    Currency total;
    auto somarGrupos = [&](const std::vector<GrupoDiario>& grupos) {
        for (const GrupoDiario& g : grupos)
            if (f(g))
                total += g.valor * (g.dc == 1 ? debito : g.dc == 2 ? credito : outro);
    };
    if (!c.prefixo) {
        for (const QString& codigo : c.codigos)
            if (auto i = porConta_.constFind(codigo); i != porConta_.cend())
                somarGrupos(*i);
        return total;
    }
    for (auto i = porConta_.cbegin(); i != porConta_.cend(); ++i)
        for (const QString& inicio : c.codigos)
            if (i.key().startsWith(inicio)) {
                somarGrupos(*i);
                break;
            }
    return total;
}

Currency SomasDiario::debitos(const Contas& c, const Filtro& f) const
{
    return somar(c, f, 1, 0, 0);
}

Currency SomasDiario::creditos(const Contas& c, const Filtro& f) const
{
    return somar(c, f, 0, 1, 0);
}

Currency SomasDiario::credoras(const Contas& c, const Filtro& f) const
{
    // "case when DC = 2 then 1 else -1 end": any side but credit counts as a debit.
    return somar(c, f, -1, 1, -1);
}

SomasDiario lerSomasDiario(db::Database* banco, const QString& sql, const QString& fim, const QStringList& unidades,
                           int& consultas)
{
    std::vector<GrupoDiario> grupos;
    if (!banco)
        return SomasDiario(std::move(grupos));
    const auto linhas = consultarDiario(*banco, sql, fim, unidades, consultas);
    grupos.reserve(linhas.size());
    for (const auto& r : linhas)
        grupos.push_back(
            {r[0].asString(), r[1].asInt(), texto(r[2]), texto(r[3]), texto(r[4]), texto(r[5]), r[6].asCurrency()});
    return SomasDiario(std::move(grupos));
}

std::vector<std::vector<db::Value>> consultarDiario(db::Database& banco, const QString& sql, const QString& fim,
                                                    const QStringList& unidades, int& consultas)
{
    db::Query q(banco);
    q.setSql(sql);
    if (sql.contains(u":fim"))
        q.bind(QStringLiteral("fim"), fim);
    if (sql.contains(u":unidades")) {
        std::vector<db::Value> codigos;
        for (const QString& u : unidades)
            codigos.emplace_back(u);
        q.bindList(QStringLiteral("unidades"), std::move(codigos));
    }
    q.open();
    ++consultas;
    return q.takeRows();
}

Currency SomasDiario::devedoras(const Contas& c, const Filtro& f) const
{
    // "case when DC = 1 then 1 else -1 end".
    return somar(c, f, 1, -1, -1);
}

} // namespace tavrin::dcasp
