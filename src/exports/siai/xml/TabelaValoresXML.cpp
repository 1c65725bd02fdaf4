#include "exports/siai/xml/TabelaValoresXML.h"

#include "db/Database.h"
#include "db/Query.h"
#include "office/DocumentoXML.h"

namespace tavrin {

namespace {

const QString kSqlLinhas = QStringLiteral(R"(
select TIPO, SEQUENCIA, REFERENCIA1, REFERENCIA2, DESC1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05
  from TBREL_CONTABIL
 where RELATORIO = :relatorio
 order by %1)");

QString indice(const ChaveLinha& c)
{
    switch (c.tipo) {
    case ChaveLinha::Referencia1:
    case ChaveLinha::Contas:
        return QStringLiteral("1|") + c.texto;
    case ChaveLinha::Referencia2:
        return QStringLiteral("2|") + c.texto;
    case ChaveLinha::Sequencia:
        return QStringLiteral("S|%1").arg(c.numero);
    case ChaveLinha::Posicao:
        return QStringLiteral("P|%1|%2").arg(c.texto).arg(c.numero);
    case ChaveLinha::Zero:
        break;
    }
    return {};
}

std::optional<QString> texto(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.asString());
}

} // namespace

RelatorioContabil::RelatorioContabil(db::Database& banco, int relatorio, const char* ordem)
{
    db::Query q(banco);
    q.setSql(kSqlLinhas.arg(QLatin1String(ordem)));
    q.bind(QStringLiteral("relatorio"), relatorio);
    ler(q);
}

RelatorioContabil::RelatorioContabil(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    ler(q);
}

void RelatorioContabil::ler(db::Query& q)
{
    q.open();
    QHash<QString, int> porTipo;
    for (const auto& r : q.rows()) {
        LinhaRelatorio l{r[0].asString(), r[1].asInt(), texto(r[2]), texto(r[3]), r[4].asString(), {}};
        for (int i = 0; i < 5; ++i)
            l.valores[i] = r[5 + i].asCurrency();
        const int n = int(linhas_.size());
        // The first row of a key is the one found, as a search from the top finds it.
        auto primeira = [&](const ChaveLinha& c) {
            const QString k = indice(c);
            if (!indice_.contains(k))
                indice_.insert(k, n);
        };
        if (l.referencia1)
            primeira({ChaveLinha::Referencia1, *l.referencia1});
        if (l.referencia2)
            primeira({ChaveLinha::Referencia2, *l.referencia2});
        primeira(porSequencia(l.sequencia));
        primeira({ChaveLinha::Posicao, l.tipo, ++porTipo[l.tipo]});
        linhas_.push_back(std::move(l));
    }
}

const LinhaRelatorio* RelatorioContabil::linha(const ChaveLinha& chave) const
{
    if (chave.tipo == ChaveLinha::Zero)
        return nullptr;
    const auto it = indice_.constFind(indice(chave));
    return it == indice_.cend() ? nullptr : &linhas_[*it];
}

Currency RelatorioContabil::valor(const ChaveLinha& chave, int coluna) const
{
    if (coluna < 1 || coluna > 5)
        return {};
    if (const LinhaRelatorio* l = linha(chave))
        return l->valores[coluna - 1];
    if (chave.tipo != ChaveLinha::Contas || chave.texto.isEmpty())
        return {};
    // Each posting account has one line of its full code; the unit and
    // year lines under it carry no key.
    Currency soma;
    for (const LinhaRelatorio& l : linhas_)
        if (l.referencia1 && l.referencia1->size() == 9 && l.referencia1->startsWith(chave.texto))
            soma += l.valores[coluna - 1];
    return soma;
}

std::vector<ValorXML> paresAtualAnterior(const std::vector<ParXML>& pares)
{
    std::vector<ValorXML> v;
    v.reserve(pares.size() * 2);
    for (const ParXML& p : pares) {
        v.push_back({std::string(p.stem) + "Atual", p.chave, 1});
        v.push_back({std::string(p.stem) + "Anterior", p.chave, 2});
    }
    return v;
}

void escreverValor(pugi::xml_node pai, const char* elemento, const Currency& valor)
{
    folhaXML(pai, elemento, textoValorXML(valor));
}

void escreverValores(pugi::xml_node pai, const RelatorioContabil& r, const std::vector<ValorXML>& valores)
{
    for (const ValorXML& v : valores)
        escreverValor(pai, v.elemento.c_str(), v.negado ? -r.valor(v.chave, v.coluna) : r.valor(v.chave, v.coluna));
}

} // namespace tavrin
