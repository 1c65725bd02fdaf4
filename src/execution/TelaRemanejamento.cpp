#include "execution/TelaRemanejamento.h"

#include "core/Interaction.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Rotulos.h"
#include "execution/Remanejamento.h"

#include <algorithm>

namespace tavrin {

namespace {

const QString kSqlListaRemanejamento =
    QStringLiteral("select * from TBRemanejamento where oficio is %1 and mmaa = :mmaa %2 order by codigo, tipo%3");
const QString kOrdemDotacao = QStringLiteral(" order by ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO,NDESP,FONTE");
const QString kSqlAnulacao =
    QStringLiteral("select * from TBLOADESPESAS where ACAO = :acao and ANOLOA = :ano") + kOrdemDotacao;
const QString kSqlMesmoElemento = QStringLiteral(R"(
select * from TBLOADESPESAS
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
   and substring(NDESP from 1 for 6) = :elemento
   and (substring(NDESP from 7 for 4) <> :resto or FONTE <> :fonte) and ANOLOA = :ano)") +
                                  kOrdemDotacao;
const QString kSqlOutroElemento = QStringLiteral(R"(
select * from TBLOADESPESAS
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
   and substring(NDESP from 1 for 4) = :modalidade and substring(NDESP from 5 for 2) <> :elemento and ANOLOA = :ano)") +
                                  kOrdemDotacao;
const QString kSqlOficio = QStringLiteral(
    "select first 1 MMAA, DATA from TBREMANEJAMENTO where OFICIO = :oficio order by iif(MMAA = :mmaa, 1, 0)");

void abrirRemanejamento(db::Dataset& ds, const QString& sql, const db::Params& params)
{
    ds.close();
    ds.clearParams();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : params)
        ds.setParam(nome, valor);
    ds.open();
}

// Only the named fields show in the grids; the rest of the row (the year,
// the operator, the registration date...) stays out of sight. The fields are
// declared when the dataset opens and the grids lay their columns out then:
// sorting again by the same fields has them lay the columns out anew.
void mostrarSomente(db::Dataset& ds, std::initializer_list<const char*> campos)
{
    bool mudou = false;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field& f = ds.fieldAt(i);
        const bool visivel = std::any_of(campos.begin(), campos.end(), [&f](const char* c) {
            return f.name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
        });
        mudou = mudou || f.visible != visivel;
        f.setVisible(visivel);
    }
    if (mudou && ds.active()) {
        ds.setIndexFieldNames(ds.indexFieldNames());
        ds.first();
    }
}

// The appropriations offered for annulment and for supplementation.
void rotularFichas(db::Dataset& ds)
{
    db::rotularCampos(ds, {{"CONTROLE", "Controle"},
                           {"ORGAO", "Orgão"},
                           {"FUNCAO", "Função"},
                           {"SUBFUNCAO", "SubFunção"},
                           {"PROGRAMA", "Programa"},
                           {"ACAO", "Ação"},
                           {"NDESP", "Nat.Desp."},
                           {"FONTE", "Fonte "},
                           {"VL_LEIATUAL", "Valor Orçado R$"},
                           {"VL_SUP", "Valor Suplemetado R$"},
                           {"VL_EXT", "Valor Créd. Ext. R$"},
                           {"VL_ESP", "Valor Créd. Esp. R$"},
                           {"VL_ANU", "Valor Anulado R$"},
                           {"VL_VEMES", "Valor Emp. (mês) R$"},
                           {"VL_VEATMES", "Valor Emp.(até mês ant.) R$"},
                           {"VL_REMANDEB", "Valor Recebido R$"},
                           {"VL_REMANCRED", "Valor Cedido R$"}});
}

} // namespace

void listarRemanejamentos(db::Dataset& lista, const QString& competencia, bool entreElementos, const QString& acao)
{
    db::Params p = {{QStringLiteral("mmaa"), competencia}};
    if (!acao.isEmpty())
        p.push_back({QStringLiteral("acao"), acao});
    abrirRemanejamento(
        lista,
        kSqlListaRemanejamento.arg(entreElementos ? QStringLiteral("not null") : QStringLiteral("null"),
                                   acao.isEmpty() ? QString() : QStringLiteral("and acao = :acao"),
                                   entreElementos && acao.isEmpty() ? QStringLiteral(", oficio") : QString()),
        p);
    db::rotularCampos(lista, {{"CODIGO", "Código"},
                              {"TIPO", "Tipo"},
                              {"ORGAO", "Órgão"},
                              {"FUNCAO", "Função"},
                              {"SUBFUNCAO", "Sub Função"},
                              {"PROGRAMA", "Programa"},
                              {"ACAO", "Ação"},
                              {"NDESP", "Natureza da Despesa"},
                              {"FONTE", "Fonte"},
                              {"VALOR", "Valor"},
                              {"DATA", "Data da Operação"},
                              {"OFICIO", "Nº Ofício"}});
    mostrarSomente(lista, {"CODIGO", "TIPO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE",
                           "VALOR", "DATA", "OFICIO"});
    if (lista.fieldIndex(QStringLiteral("NDESP")) >= 0)
        lista.field(QStringLiteral("NDESP")).setMask(QStringLiteral("0.0.00.00.00.00"));
}

Currency totalRemanejado(const db::Dataset& lista)
{
    Currency total;
    const int tipo = lista.fieldIndex(QStringLiteral("TIPO")), valor = lista.fieldIndex(QStringLiteral("VALOR"));
    for (int i = 0; i < lista.recordCount(); ++i)
        if (lista.valueAt(i, tipo).asString().trimmed() == QLatin1String("S"))
            total += lista.valueAt(i, valor).asCurrency();
    return total;
}

void listarFichasAnulacao(db::Dataset& lista, const QString& ano, const QString& acao)
{
    abrirRemanejamento(lista, kSqlAnulacao, {{QStringLiteral("acao"), acao}, {QStringLiteral("ano"), ano}});
    rotularFichas(lista);
    mostrarSomente(lista,
                   {"CONTROLE", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "VL_LEIATUAL",
                    "VL_SUP", "VL_EXT", "VL_ESP", "VL_ANU", "VL_VEMES", "VL_VEATMES", "VL_REMANDEB", "VL_REMANCRED"});
}

void listarFichasSuplementacao(db::Dataset& lista, const QString& ano, const ChaveDotacao& o, bool entreElementos)
{
    db::Params p = {{QStringLiteral("orgao"), o.orgao},         {QStringLiteral("funcao"), o.funcao},
                    {QStringLiteral("subfuncao"), o.subfuncao}, {QStringLiteral("programa"), o.programa},
                    {QStringLiteral("acao"), o.acao},           {QStringLiteral("ano"), ano}};
    if (entreElementos) {
        p.push_back({QStringLiteral("modalidade"), o.ndesp.left(4)});
        p.push_back({QStringLiteral("elemento"), o.ndesp.mid(4, 2)});
        abrirRemanejamento(lista, kSqlOutroElemento, p);
    } else {
        p.push_back({QStringLiteral("elemento"), o.ndesp.left(6)});
        p.push_back({QStringLiteral("resto"), o.ndesp.mid(6, 4)});
        p.push_back({QStringLiteral("fonte"), o.fonte});
        abrirRemanejamento(lista, kSqlMesmoElemento, p);
    }
    rotularFichas(lista);
    mostrarSomente(lista, {"CONTROLE", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE",
                           "VL_REMANDEB", "VL_REMANCRED"});
}

std::optional<ChaveDotacao> chaveAtual(const db::Dataset& lista)
{
    if (!lista.active() || lista.isEmpty())
        return std::nullopt;
    auto t = [&lista](const char* c) { return lista.value(QString::fromLatin1(c)).asString().trimmed(); };
    return ChaveDotacao{t("ORGAO"), t("FUNCAO"), t("SUBFUNCAO"), t("PROGRAMA"), t("ACAO"), t("NDESP"), t("FONTE")};
}

QString textoDestino(const std::optional<ChaveDotacao>& k)
{
    if (!k)
        return kDestinoVazio;
    const QString t =
        QStringList{k->orgao, k->funcao, k->subfuncao, k->programa, k->acao, k->ndesp, k->fonte}.join(QLatin1Char('-'));
    return t == QLatin1String("------") ? kDestinoVazio : t;
}

bool sairOficio(db::Database& banco, const ContextoDecreto& c, const QString& oficio, std::optional<QDate>& data)
{
    data.reset();
    if (oficio.size() != 4) {
        ui().error(kMsgOficioQuatroDigitos);
        return false;
    }
    db::Query q(banco);
    q.setSql(kSqlOficio);
    q.bind({{QStringLiteral("oficio"), oficio}, {QStringLiteral("mmaa"), c.competencia}});
    q.open();
    if (q.isEmpty())
        return true;
    const QString mmaa = q.field(0).asString().trimmed();
    if (mmaa != c.competencia) {
        ui().error(QStringLiteral("o Número do Ofício informado já foi utilizado na competência ") + mmaa +
                   QStringLiteral("\rPor favor informe outro número."));
        return false;
    }
    data = q.field(1).asDate();
    return true;
}

} // namespace tavrin
