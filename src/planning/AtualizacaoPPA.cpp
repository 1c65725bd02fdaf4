#include "planning/AtualizacaoPPA.h"

#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "planning/ProjecaoPPA.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlGrupoReceitas = QStringLiteral(R"(
select CODIGO, TIPO_LANC, sum(VL_PROPOSTA) VALOR from TBLOARECEITA where ANOLOA = :anoloa
 group by CODIGO, TIPO_LANC order by CODIGO, TIPO_LANC)");
const QString kSqlReceitaPPA = QStringLiteral(R"(
select CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04,
       VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04
  from RECEITA where CODIGO = :codigo and TIPO_LANC = :tipo)");
const QString kSqlNovaReceitaPPA = QStringLiteral(R"(
insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04,
                     IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04)
values (:codigo, :tipo, :versao, 0, 0, 0, 0, 0, 0, 0, 0, 0))");
const QString kSqlGravaReceitaPPA = QStringLiteral(R"(
update RECEITA set LEIATUAL = :lei, VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4,
       DATALAN = :hoje, DATACAD = :hoje, OPERADOR = :operador
 where CODIGO = :codigo and TIPO_LANC = :tipo and VERSAO_REC = :versao)");

// Matched column by column, each action finds its budget lines through the
// LOA key's index.
const QString kSqlZeraAcoesForaDaLOA = QStringLiteral(R"(
update DESPESA d set %1 = 0.00
 where not exists (select 1 from TBLOADESPESAS l
                    where l.ORGAO = d.ORGAO and l.FUNCAO = d.FUNCAO and l.SUBFUNCAO = d.SUBFUNCAO
                      and l.PROGRAMA = d.PROGRAMA and l.ACAO = d.ACAO and l.ANOLOA = :anoloa))");
const QString kSqlMaiorControleAtualizacao =
    QStringLiteral("select first 1 CONTROLE from DESPESA order by CONTROLE desc");
const QString kSqlAcoesDaLOA = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, sum(VL_PROPOSTA) VALOR from TBLOADESPESAS where ANOLOA = :anoloa
 group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO)");
const QString kCondAcao = QStringLiteral(
    " where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao");
const QString kSqlAcaoPPAIndicadores =
    QStringLiteral("select first 1 CONTROLE, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04, "
                   "VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04 "
                   "from DESPESA") +
    kCondAcao + QStringLiteral(" order by CONTROLE");
const QString kSqlNovaAcaoPPA = QStringLiteral(R"(
insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, DATALAN, IND_ANO_01, IND_ANO_02, IND_ANO_03,
                     IND_ANO_04, QT_ANO_01, QT_ANO_02, QT_ANO_03, QT_ANO_04)
values (:controle, :orgao, :funcao, :subfuncao, :programa, :acao, :hoje, 0, 0, 0, 0, 0, 0, 0, 0))");
const QString kSqlGravaAcaoPPA = QStringLiteral(R"(
update DESPESA set VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4, DATACAD = :hoje,
       OPERADOR = :operador
 where CONTROLE = :controle)");

// Year p takes the LOA value; each later year grows from the one before.
void escreverAno(std::array<Currency, 4>& valores, const std::array<Currency, 4>& indices, int p, Currency v)
{
    valores[p - 1] = v;
    for (int n = p + 1; n <= 4; ++n)
        valores[n - 1] = crescerPPA(valores[n - 2], indices[n - 1]);
}

} // namespace

bool atualizarReceitasPPA(db::Database& banco, const PlanoLOA& plano, const QString& versaoReceita,
                          const QString& cpfOperador)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaAtualizacaoReceitas))
        return false;
    const auto periodo = exigirPeriodoLOA(plano);
    if (!periodo)
        return false;
    const int p = *periodo;
    const QDate hoje = QDate::currentDate();
    banco.atomically([&](db::Transaction& t) {
        QStringList zerar;
        for (int n = p; n <= 4; ++n)
            zerar << colunaAnoPPA(n) + QStringLiteral(" = 0.00");
        banco.execute(QStringLiteral("update RECEITA set ") + zerar.join(QStringLiteral(", ")), {}, &t);

        db::Query grupos(banco, &t);
        grupos.setSql(kSqlGrupoReceitas);
        grupos.bind(QStringLiteral("anoloa"), plano.anoLoa);
        grupos.open();
        for (const auto& g : grupos.takeRows()) {
            const db::Params par{{"codigo", g[0]}, {"tipo", g[1]}};
            db::Query r(banco, &t);
            r.setSql(kSqlReceitaPPA);
            r.bind(par);
            r.open();
            if (r.eof()) {
                banco.execute(kSqlNovaReceitaPPA, {{"codigo", g[0]}, {"tipo", g[1]}, {"versao", versaoReceita.toInt()}},
                              &t);
                r.open();
            }
            // Every version of the pair receives the total.
            for (const auto& l : r.takeRows()) {
                Currency lei = l[3].asCurrency();
                std::array<Currency, 4> ind, vl;
                for (int i = 0; i < 4; ++i) {
                    ind[i] = l[4 + i].asCurrency();
                    vl[i] = l[8 + i].asCurrency();
                }
                const Currency v = g[2].asCurrency();
                if (p == 1)
                    lei = v;
                escreverAno(vl, ind, p, v);
                db::Params w{{"lei", lei},     {"hoje", hoje}, {"operador", cpfOperador},
                             {"codigo", l[0]}, {"tipo", l[1]}, {"versao", l[2]}};
                for (int i = 0; i < 4; ++i)
                    w.push_back({QStringLiteral("v%1").arg(i + 1), vl[i]});
                banco.execute(kSqlGravaReceitaPPA, w, &t);
            }
        }
    });
    ui().message(kCaptionSistema, kMsgReceitasAtualizadas, MsgIcon::Question);
    return true;
}

bool atualizarDespesasPPA(db::Database& banco, const PlanoLOA& plano, const QString& cpfOperador)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaAtualizacaoDespesas))
        return false;
    const auto periodo = exigirPeriodoLOA(plano);
    if (!periodo)
        return false;
    const int p = *periodo;
    const QDate hoje = QDate::currentDate();
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlZeraAcoesForaDaLOA.arg(colunaAnoPPA(p)), {{"anoloa", plano.anoLoa}}, &t);
        // The last number in use; with no action yet the numbering starts at
        // the LOA year followed by 00, so the first action is ANOLOA + "01".
        const QString maior = banco.value(kSqlMaiorControleAtualizacao, {}, &t).asString().trimmed();
        bool numero = false;
        qlonglong ultimo = maior.toLongLong(&numero);
        if (!numero)
            ultimo = (plano.anoLoa + QStringLiteral("00")).toLongLong();

        db::Query acoes(banco, &t);
        acoes.setSql(kSqlAcoesDaLOA);
        acoes.bind(QStringLiteral("anoloa"), plano.anoLoa);
        acoes.open();
        for (const auto& a : acoes.takeRows()) {
            const db::Params classe{
                {"orgao", a[0]}, {"funcao", a[1]}, {"subfuncao", a[2]}, {"programa", a[3]}, {"acao", a[4]}};
            db::Query q(banco, &t);
            q.setSql(kSqlAcaoPPAIndicadores);
            q.bind(classe);
            q.open();
            QString controle;
            std::array<Currency, 4> ind{}, vl{};
            if (q.eof()) {
                // Each new action takes the next number, not one read once.
                controle = CompletarZeros(++ultimo, 6);
                db::Params n = classe;
                n.push_back({QStringLiteral("controle"), controle});
                n.push_back({QStringLiteral("hoje"), hoje});
                banco.execute(kSqlNovaAcaoPPA, n, &t);
            } else {
                controle = q.field(0).asString();
                for (int i = 0; i < 4; ++i) {
                    ind[i] = q.field(1 + i).asCurrency();
                    vl[i] = q.field(5 + i).asCurrency();
                }
            }
            escreverAno(vl, ind, p, a[5].asCurrency());
            db::Params w{{"controle", controle}, {"hoje", hoje}, {"operador", cpfOperador}};
            for (int i = 0; i < 4; ++i)
                w.push_back({QStringLiteral("v%1").arg(i + 1), vl[i]});
            banco.execute(kSqlGravaAcaoPPA, w, &t);
        }
    });
    ui().warning(kMsgDespesasAtualizadas, kCaptionSistema);
    return true;
}

} // namespace tavrin
