#include "planning/RelatoriosPlanejamento.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "kit/Mascaras.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"
#include "report/PageFrame.h"

#include <array>
#include <map>

namespace tavrin {

using report::MemoryRowSource;

namespace {

const QString kSqlReceitaPPARelatorio = QStringLiteral(R"(
select CODIGO, TIPO_LANC, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04
  from RECEITA
 where CODIGO in (select CODIGO from TBRECEITA where VERSAO = :versao)
 order by CODIGO, TIPO_LANC)");
const QString kSqlDescricoesReceita = QStringLiteral(R"(select CODIGO, DESCR from TBRECEITA where VERSAO = :versao)");

const QString kSqlRecFor = QStringLiteral(R"(
select f.*, (select first 1 r.DESCR from TBRECEITA r where r.CODIGO = f.CODIGO and r.VERSAO = :versao) as DESCR
  from TBRECFOR f
 order by f.CODIGO)");
const QString kSqlRel01Despesa = QStringLiteral(R"(
select l.*, (select first 1 n.DESCR from TBNDESP n where n.CODIGO = l.NDESP) as DESCR
  from TBREL01 l
 where l.REL = :rel and l.OPERADOR = :operador
 order by l.REL, l.TIPO, l.SIT)");
const QString kSqlHistorico = QStringLiteral(R"(
select * from TBRECEITAANTLOA where TIPO = :tipo order by CODIGO)");

} // namespace

std::shared_ptr<MemoryRowSource> linhasDaConsulta(db::Database& banco, const QString& sql, const db::Params& p)
{
    return report::queryRows(banco, sql, p);
}

QString mascaraReceita(const QString& codigo)
{
    return aplicarMascara(QStringLiteral("9.9.9.9.99.9.9.99"), codigo.trimmed());
}

std::shared_ptr<MemoryRowSource> PrepararRelatorioPPA(db::Database& banco, const QString& versaoReceita)
{
    struct Valores {
        std::array<Currency, 4> receita, deducao;
    };
    std::map<QString, Valores> niveis;
    db::Query q(banco);
    q.setSql(kSqlReceitaPPARelatorio);
    q.bind(QStringLiteral("versao"), versaoReceita);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(QStringLiteral("CODIGO")).asString().trimmed();
        const bool receita = q.field(QStringLiteral("TIPO_LANC")).asInt() == 1;
        std::array<Currency, 4> v;
        for (int a = 0; a < 4; ++a)
            v[size_t(a)] = q.field(QStringLiteral("VL_ANO_0%1").arg(a + 1)).asCurrency();
        QString anterior;
        for (int digitos : {10, 8, 7, 6, 4, 3, 2, 1}) {
            const QString nivel = codigo.left(digitos).leftJustified(10, QLatin1Char('0'), true);
            if (nivel == anterior)
                continue; // a code with trailing zeros counts once at each level
            anterior = nivel;
            Valores& n = niveis[nivel];
            for (size_t a = 0; a < 4; ++a) {
                if (receita)
                    n.receita[a] += v[a];
                else
                    n.deducao[a] -= v[a];
            }
        }
    }
    QHash<QString, QString> descricoes;
    db::Query d(banco);
    d.setSql(kSqlDescricoesReceita);
    d.bind(QStringLiteral("versao"), versaoReceita);
    d.open();
    for (; !d.eof(); d.next())
        descricoes.insert(d.field(0).asString().trimmed(), d.field(1).asString());

    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCR"), QStringLiteral("VALORANO1PPA"),
                    QStringLiteral("VALORANO2PPA"), QStringLiteral("VALORANO3PPA"), QStringLiteral("VALORANO4PPA"),
                    QStringLiteral("VALORANO1PPA_RED"), QStringLiteral("VALORANO2PPA_RED"),
                    QStringLiteral("VALORANO3PPA_RED"), QStringLiteral("VALORANO4PPA_RED")});
    for (const auto& [codigo, v] : niveis) {
        std::vector<db::Value> linha{codigo,
                                     descricoes.contains(codigo) ? db::Value(descricoes.value(codigo)) : db::Value()};
        for (const Currency& c : v.receita)
            linha.emplace_back(c);
        for (const Currency& c : v.deducao)
            linha.emplace_back(c);
        linhas->addRow(std::move(linha));
    }
    return linhas;
}

std::unique_ptr<report::Report> relatorioAnexoIPPA(db::Database& banco, const QString& versaoReceita)
{
    auto linhas = PrepararRelatorioPPA(banco, versaoReceita);
    if (linhas->rowCount() == 0)
        return std::make_unique<report::TQr_Emi_SemMovimentacao>(
            QStringLiteral("Anexo I-Demostrativo da Receita PPA Periodo"));
    auto anexo = std::make_unique<TQr_Rel_Receita_AnexoI>();
    anexo->setRows(std::move(linhas));
    return anexo;
}

std::shared_ptr<MemoryRowSource> consultaResumoReceitaAnexoII(db::Database& banco, const QString& versaoReceita)
{
    return linhasDaConsulta(banco, kSqlRecFor, {{"versao", versaoReceita}});
}

std::shared_ptr<MemoryRowSource> consultaResumoDespesaAnexoII(db::Database& banco, const QString& rel,
                                                              const QString& operador)
{
    return linhasDaConsulta(banco, kSqlRel01Despesa, {{"rel", rel}, {"operador", operador}});
}

std::shared_ptr<MemoryRowSource> consultaHistoricoLOA(db::Database& banco, const QString& tipo)
{
    return linhasDaConsulta(banco, kSqlHistorico, {{"tipo", tipo}});
}

} // namespace tavrin
