/*
 * Opens the next fiscal year of a unit by turning a copy of the current year's database into the
 * new one. The dialog routine checks year and server, asks for consent, runs the opening and then
 * adds the unit to the new year in the access database. The opening works on a temporary copy: it
 * restarts the cash sequence, prepares the data in one transaction and renames the file into place
 * at the end, after backing up a year already there. Preparation must gather totals and debts
 * before the cleanup deletes the rows they come from. The surplus attribute update is a separate
 * routine with its own transaction.
 */
#include "interchange/AberturaExercicio.h"

#include "core/ArquivosDados.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "db/Servico.h"
#include "interchange/ConversoesExercicio2022.h"
#include "interchange/DividasAnoAnterior.h"
#include "shell/Acesso.h"
#include "shell/Backup.h"
#include "shell/Bancos.h"
#include "shell/UnidadesAno.h"
#include "shell/TdmAnoAnterior.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

namespace tavrin {

namespace {

// Step 12, after the debts' principal became what each owes at the close
// (the new year opens it at that): the first statements read what the
// later ones empty.
const char* const kLimpezaExercicio[] = {
    "update tbdividaconsolidada set valor_principal = 0.00 where valor_principal < 0.00",
    // The principal carries the cancellations already: the new year's
    // December closing would cancel them again.
    "update tbdividaconsolidada set valor_cancelado = 0.00 where valor_cancelado <> 0.00",
    "delete from tbJuros_Divida",
    "update tbpcontas p set p.cod_exercant = (select codigo from tbpcontas where codigo = p.codigo)",
    "delete from TBCAIXA",
    "delete from TBCANCEL_RESTOS",
    "delete from TBLIQUIDACAO_RP",
    "delete from TBRESTOSAPG",
    "delete from TBCONCILIACAO",
    "delete from TBLanContabil",
    "delete from TBEstornoLiq",
    "delete from TBLiquidacao",
    "delete from TBGrupoFolha",
    "delete from TBEstornoEmp",
    "delete from TBEmpenho",
};

// Reports a finished step when the caller asked for it. Steps 9 to 14 are reported from inside the
// preparation transaction, so an exception thrown by the callback there undoes the preparation.
void passo(const std::function<void(int)>& aposPasso, int n)
{
    if (aposPasso)
        aposPasso(n);
}

// The procurement suppliers' totals gain the exercise's net committed amount
// (commitments less their annulments) before the commitments are deleted.
// The annulments are reached through their commitment's procurement index
// (an "in (select...)" here would read every annulment per supplier).
void acumularValorAnoAnteriorLicitacao(db::Database& banco, db::Transaction& t)
{
    // A sum over no rows is null, and null in the addition would wipe the stored total, hence the
    // coalesce around each part. A supplier with 1000,00 from before, 500,00 committed and 120,00
    // annulled ends with 1380,00.
    banco.execute(
        QStringLiteral(
            "update TBLiciFornec f set f.VALOR_ANO_ANTERIOR = coalesce(f.VALOR_ANO_ANTERIOR, 0) + "
            "coalesce((select sum(e.VALOR) from TBEMPENHO e where e.FORNECEDOR = f.FORNECEDOR "
            "and e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI and e.UND_GESTORA_LICI = f.UND_GESTORA), 0) - "
            "coalesce((select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO "
            "where e.FORNECEDOR = f.FORNECEDOR and e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI "
            "and e.UND_GESTORA_LICI = f.UND_GESTORA), 0)"),
        {}, &t);
}

// Replaces the resource source of each account with its 2022 code. A source that is not a number
// throws and so stops the whole preparation; one for which fonte2022 returns nothing is left as it
// is.
void converterFontesContas(db::Database& banco, db::Transaction& t)
{
    struct Linha {
        int conta;
        QString fonte;
    };
    // The pairs are read into memory first, because the loop below changes TPPAGO, which is both
    // selected and sorted on.
    std::vector<Linha> linhas;
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select PCONTAS, TPPAGO from TBTPPAGO order by PCONTAS, TPPAGO"));
        q.open();
        for (; !q.eof(); q.next())
            linhas.push_back({q.field(0).asInt(), q.field(1).asString()});
    }
    for (const Linha& l : linhas) {
        bool numero = false;
        const int antigo = l.fonte.trimmed().toInt(&numero);
        if (!numero)
            throw db::DbError(QStringLiteral("Fonte de recurso inválida na conta ") + QString::number(l.conta) +
                              QStringLiteral(": ") + l.fonte);
        const QString novo = fonte2022(antigo);
        if (novo.isEmpty())
            continue;
        // The old source is kept exactly as read, blanks included, so that the where clause
        // matches the stored text; trimming serves just the conversion to a number.
        const db::Params chave{{"conta", l.conta}, {"antigo", l.fonte}};
        try {
            banco.execute(
                QStringLiteral("update TBTPPAGO set TPPAGO = :novo where PCONTAS = :conta and TPPAGO = :antigo"),
                {{"novo", novo}, {"conta", l.conta}, {"antigo", l.fonte}}, &t);
        } catch (const db::DbError& e) {
            // The account already holds the new source (two old ones met).
            if (!e.isUniqueKey())
                throw;
            // If sources A and B of one account both become X, A's row is renamed first and B's
            // rename breaks the unique key. B's row is then deleted, leaving one row for X.
            banco.execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = :conta and TPPAGO = :antigo"), chave,
                          &t);
        }
    }
}

// Run in this order. The first statement fills rows whose two attributes are both null; the others
// choose 'P' by account code. The debit attribute is decided by the account in codconta and the
// credit one by the account in chave, in some cases with a condition on the opposite account as
// well.
const char* const kAtributosSuperavit[] = {
    "update tbcaixa set ATRIBUTO_SF_DEB = 'F', ATRIBUTO_SF_CRED = 'F' where rd in (0,4) and ATRIBUTO_SF_DEB is null "
    "and ATRIBUTO_SF_CRED is null",
    "update tbcaixa set ATRIBUTO_SF_DEB = 'P' where ATRIBUTO_SF_DEB = '' and rd = 0 and codconta in (select codigo "
    "from tbpcontas where contabil_PCASP in ('237110200', '237120200')) and chave in (select codigo from tbpcontas "
    "where contabil_PCASP in ('121150400', '221110205', '221410100', '221430101', '223110103', '222310198', "
    "'223110199', '223110201'))",
    "update tbcaixa set ATRIBUTO_SF_CRED = 'P' where ATRIBUTO_SF_CRED = '' and rd = 0 and chave in (select codigo "
    "from tbpcontas where contabil_PCASP in ('221110205', '221410100', '221430101', '223110103', '222310198', "
    "'223110199', '223110201'))",
    "update tbcaixa set ATRIBUTO_SF_CRED = 'P' where ATRIBUTO_SF_CRED = '' and rd = 4 and chave in (select codigo "
    "from tbpcontas where contabil_PCASP in ('221110205', '221410100', '221430101', '223110103', '222310198', "
    "'223110199', '223110201'))",
    "update tbcaixa set ATRIBUTO_SF_DEB = 'P' where ATRIBUTO_SF_DEB = '' and rd = 4 and codconta in (select codigo "
    "from tbpcontas where contabil_PCASP in ('221110205', '221410100', '221430101', '223110103', '222310198', "
    "'223110199', '223110201')) and chave in (select codigo from tbpcontas where contabil_PCASP = '464010000')",
    "update tbcaixa set ATRIBUTO_SF_DEB = 'P' where ATRIBUTO_SF_DEB = '' and rd = 4 and codconta in (select codigo "
    "from tbpcontas where contabil_PCASP = '228910000')",
    "update tbcaixa set ATRIBUTO_SF_CRED = 'P' where ATRIBUTO_SF_CRED = '' and rd = 4 and chave in (select codigo "
    "from tbpcontas where contabil_PCASP = '237110300') and codconta in (select codigo from tbpcontas where "
    "contabil_PCASP = '228910000')",
    "update tbcaixa set ATRIBUTO_SF_DEB = 'P' where ATRIBUTO_SF_DEB = '' and rd in (0,4) and codconta in (select "
    "codigo from tbpcontas where (contabil_PCASP = '121150400' or substring(contabil_PCASP from 1 for 5) in "
    "('12311', '12321', '12411', '12421', '12431')))",
    "update tbcaixa set ATRIBUTO_SF_CRED = 'P' where ATRIBUTO_SF_CRED = '' and rd in (0,4) and chave in (select "
    "codigo from tbpcontas where (contabil_PCASP = '121150400' or substring(contabil_PCASP from 1 for 5) in "
    "('12311', '12321', '12411', '12421', '12431')))",
    "update tbcaixa set ATRIBUTO_SF_CRED = 'P' where ATRIBUTO_SF_CRED = '' and rd = 0 and chave in (select codigo "
    "from tbpcontas where contabil_PCASP in ('237110200', '237120200')) and codconta in (select codigo from "
    "tbpcontas where contabil_PCASP in ('121150400', '221110205', '221410100', '221430101', '223110103', "
    "'222310198', '223110199', '223110201'))",
};

} // namespace

void atualizarAtributosSuperavit(db::Database& banco)
{
    // One transaction for the whole list, so a failing statement does not leave the rows half
    // classified.
    banco.atomically([&](db::Transaction& t) {
        for (const char* sql : kAtributosSuperavit)
            banco.execute(QString::fromLatin1(sql), {}, &t);
    });
}

QString msgExercicioPorNovaInstalacao(int anoAtual)
{
    const QString n = QString::number(anoAtual + 1);
    const QString y = QString::number(anoAtual);
    // The leading line break lets the text be appended to the warning that the button is not
    // available. From 2020 the user is sent to the import of the previous year's balances; from
    // other years the balances are to be typed in.
    return QStringLiteral("\rO exercício de ") + n + QStringLiteral(" de uma unidade de ") + y +
           QStringLiteral(" vem de uma nova instalação do programa, feita em outra pasta com a \"Pasta de dados da "
                          "unidade\" que guarda a pasta desta unidade; depois, nesta instalação, um administrador "
                          "marca a unidade no exercício de ") +
           n + QStringLiteral(" em \"Entidades/Exercício\" da tela de acesso. Em ") + n +
           (anoAtual == 2020
                ? QStringLiteral(", Manutenção → \"Importar Informações do Exercício Anterior\" traz de ") + y +
                      QStringLiteral(" os saldos, os Restos a Pagar e as Dívidas Consolidadas.")
                : QStringLiteral(", os saldos de abertura e os Restos a Pagar de ") + y +
                      QStringLiteral(" são digitados em Execução Orçamentária."));
}

bool habilitarExercicioComMensagens(const ParametrosAbertura& p)
{
    const QString n = QString::number(p.anoAtual + 1);
    // The button opens one year only, 2022 from 2021; from an earlier year the warning also
    // explains the way through a new installation.
    const bool anoPermitido = p.anoAtual == 2021;
    const bool noServidor = servidorLocal(p.servidor);
    if (!anoPermitido)
        // The year named is the one this button would open (the button's own).
        ui().warning(QStringLiteral("A opção para habilitar o exercício de ") + n +
                         QStringLiteral(" não estar disponível.") +
                         (p.anoAtual < 2021 ? msgExercicioPorNovaInstalacao(p.anoAtual) : QString()),
                     kCaptionSistema);
    if (!noServidor)
        ui().error(QStringLiteral("Esta opção só pode ser execultada no SERVIDOR."));
    // Tested after both messages, so a user with the wrong year on the wrong machine learns of
    // both at once.
    if (!anoPermitido || !noServidor)
        return false;
    ui().message(kCaptionSistema,
                 QStringLiteral("Certifique-se de que não há arquivos e/ou informações para o EXECÍCIO de ") + n +
                     QLatin1Char('.'),
                 MsgIcon::Question);
    ui().warning(QStringLiteral("Se existir arquivos no EXECÍCIO de ") + n + QStringLiteral(" será apagado."),
                 kCaptionSistema);
    if (!ui().question(kCaptionSistema, QStringLiteral("Deseja habilitar o EXECÍCIO de ") + n + QLatin1Char('?')))
        return false;
    if (p.espera)
        p.espera(true);
    // Failures of the copy, the preparation and the swap come back in the result instead of as
    // exceptions, so the wait indicator is switched off below in those cases too.
    const ResultadoAbertura r = habilitarExercicioSeguinte(p);
    if (p.espera)
        p.espera(false);
    if (r.ok) {
        // The login lists only the units that take part in a year: the new
        // year is of no use until the unit takes part in it.
        try {
            // The access database may already be open from the login; it is connected here only if
            // it is not.
            if (!BancoAcesso().connected())
                ModuloAcesso(BancoAcesso()).conectar();
            IncluirUnidadeNoAno(BancoAcesso(), n, p.contexto.idUnidade.toInt());
        } catch (const db::DbError& e) {
            // The year's file is already in place at this point, so a failure here is reported but
            // does not turn the result into a failure; an administrator can add the unit later.
            ui().error(QStringLiteral("O exercício de ") + n +
                       QStringLiteral(" foi habilitado, mas a unidade não foi incluída nele: ") +
                       db::motivoFalhaBanco(e, &BancoAcesso()) +
                       QStringLiteral("\rUm administrador a inclui no botão \"Entidades/Exercício\" da tela de "
                                      "acesso."));
        }
        ui().info(r.mensagem);
    } else if (!r.mensagem.isEmpty())
        ui().error(r.mensagem);
    // A failure with an empty message means that the safety backup was not made; no further
    // message is shown for it.
    return r.ok;
}

bool servidorLocal(const QString& servidor)
{
    // Compares text and resolves nothing: an empty name, localhost or a loopback address counts as
    // local, in any case and with blanks around it. The machine's own network name counts as
    // remote.
    const QString s = servidor.trimmed().toLower();
    return s.isEmpty() || s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1") ||
           s == QLatin1String("::1");
}

// Grows an amount by a percentage in whole numbers, without floating point. For 100,00 at 4,50 the
// raw values are 1000000 and 45000: 1000000 × 1045000 / 1000000 gives 1045000, which is 104,50.
Currency crescerPercentual(Currency valor, Currency percentual)
{
    // valor × (100 + percentual) / 100 in ten-thousandths: raw × (10^6 + raw) / 10^6.
    const __int128 divisor = 1000000;
    // The product of two 64-bit raw values can exceed 64 bits, so it is formed in 128.
    const __int128 produto = static_cast<__int128>(valor.raw()) * (divisor + percentual.raw());
    __int128 q = produto / divisor;
    const __int128 r = produto % divisor;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    // Rounds to the nearest unit and an exact half to the even neighbour: 2.5 stays 2 and 3.5
    // becomes 4. The remainder has the sign of the product, hence the absolute value above.
    if (dobro > divisor || (dobro == divisor && (q % 2 != 0)))
        q += produto < 0 ? -1 : 1;
    return Currency::fromRaw(static_cast<std::int64_t>(q));
}

// Moves the amounts of reports 2 to 8 on to the new year, each report by its own rule. The rows
// are read in full before any is written, and every new value is computed from the old row in
// memory, so an update cannot feed into a later one.
void atualizarLdoNovoExercicio(db::Database& banco, db::Transaction& t)
{
    // Slot 0 is unused so that the index matches the column number. Without an index row the
    // percentages stay zero and grown amounts simply repeat their base.
    std::array<Currency, 5> pct{}; // PERCENTUAL01..04 of the index row (relatorio 99)
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select PERCENTUAL01, PERCENTUAL02, PERCENTUAL03, PERCENTUAL04 from TBLDO "
                                "where RELATORIO = 99"));
        q.open();
        if (!q.eof())
            for (int i = 0; i < 4; ++i)
                pct[i + 1] = q.field(i).asCurrency();
    }
    struct Linha {
        int relatorio, grupo, sequencia;
        std::array<Currency, 7> v; // VALOR01..06 at 1..6
    };
    std::vector<Linha> linhas;
    {
        db::Query q(banco, &t);
        q.setSql(
            QStringLiteral("select RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, "
                           "VALOR06 from TBLDO where RELATORIO between 2 and 8 order by RELATORIO, GRUPO, SEQUENCIA"));
        q.open();
        for (; !q.eof(); q.next()) {
            Linha l{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asInt(), {}};
            for (int i = 1; i <= 6; ++i)
                l.v[i] = q.field(2 + i).asCurrency();
            linhas.push_back(l);
        }
    }
    for (const Linha& l : linhas) {
        const auto& o = l.v;
        // Starts as a copy, so a column that a case does not assign keeps its old value.
        std::array<Currency, 7> n = o;
        switch (l.relatorio) {
        case 2:
            // The leading zero fills the unused slot 0. Columns move two places left and the last
            // two grow from the old ones: 10, 20, 30, 40, 50, 60 with PERCENTUAL03 at 10 and
            // PERCENTUAL04 at 20 becomes 30, 40, 50, 60, 55, 72.
            n = {Currency(), o[3], o[4], o[5], o[6], crescerPercentual(o[5], pct[3]), crescerPercentual(o[6], pct[4])};
            break;
        case 3:
            // The first two amounts start again at zero; columns 3 to 6 are kept.
            n[1] = n[2] = Currency();
            break;
        case 4:
            if (l.grupo != 1 && l.grupo != 2)
                continue;
            // Here the shift is one place, so the new VALOR05 is the old VALOR06. With 60 there
            // and a rate of 10, the row ends in 60, 66. Group 1 grows by PERCENTUAL02 and group 2
            // by PERCENTUAL01; other groups were skipped above.
            for (int i = 1; i <= 5; ++i)
                n[i] = o[i + 1];
            // The annex's own rule: the year after grows from the new VALOR05.
            n[6] = crescerPercentual(n[5], l.grupo == 1 ? pct[2] : pct[1]);
            break;
        case 5:
        case 6:
            // These two reports shift to the right and open an empty first column: 10, 20, 30
            // becomes 0, 10, 20.
            n[1] = Currency();
            n[2] = o[1];
            n[3] = o[2];
            break;
        case 7:
            if (l.grupo < 1 || l.grupo > 3)
                continue;
            [[fallthrough]];
        case 8:
            // The opposite direction from reports 5 and 6: 10, 20, 30 becomes 20, 30, 0. Report 7
            // gets here for groups 1 to 3 only, report 8 for any group.
            n[1] = o[2];
            n[2] = o[3];
            n[3] = Currency();
            break;
        default:
            continue;
        }
        banco.execute(QStringLiteral("update TBLDO set VALOR01 = :v1, VALOR02 = :v2, VALOR03 = :v3, VALOR04 = :v4, "
                                     "VALOR05 = :v5, VALOR06 = :v6 where RELATORIO = :r and GRUPO = :g "
                                     "and SEQUENCIA = :s"),
                      {{"v1", n[1]},
                       {"v2", n[2]},
                       {"v3", n[3]},
                       {"v4", n[4]},
                       {"v5", n[5]},
                       {"v6", n[6]},
                       {"r", l.relatorio},
                       {"g", l.grupo},
                       {"s", l.sequencia}},
                      &t);
    }
}

// Turns a copy of the old year into the new one inside the caller's transaction. The general
// parameters and report periods come first, then the amounts derived from the old movement, then
// the cleanup that deletes that movement, and last the conversions of the particular year.
void prepararNovoExercicio(db::Database& banco, db::Transaction& t, int anoNovo,
                           const std::function<void(int)>& aposPasso)
{
    const QString n = QString::number(anoNovo);
    const QString y = QString::number(anoNovo - 1);
    // Read before the update below rewrites the column. Passing through a number drops blanks and
    // leading zeros, so " 03" is written back as "3".
    const int periodo =
        banco.value(QStringLiteral("select PERIODOLOA from TBNOTAS"), {}, &t).asString().trimmed().toInt();
    banco.execute(QStringLiteral("update TBNOTAS set MM = '01', AA = :n, ANOLOA = :n, PERIODOLOA = :p"),
                  {{"n", n}, {"p", QString::number(periodo)}}, &t);
    passo(aposPasso, 9);
    // Periods are a two-digit number followed by the year. For 2022 the two-month pair becomes
    // 002022 to 012022 and the half-year pair 012022 to 062022, while AN_INICIO reaches back to
    // 022021.
    banco.execute(QStringLiteral("update TBINFOR_REORGF set ANO_ATUA = :n, ANO_ANTERIOR = :y, MES_INICIO = :mi, "
                                 "BM_INICIO = :bi, BM_FIM = :bf, SM_INICIO = :si, SM_FIM = :sf, AN_INICIO = :ai, "
                                 "AN_FIM = :af"),
                  {{"n", n},
                   {"y", y},
                   {"mi", QStringLiteral("01") + n},
                   {"bi", QStringLiteral("00") + n},
                   {"bf", QStringLiteral("01") + n},
                   {"si", QStringLiteral("01") + n},
                   {"sf", QStringLiteral("06") + n},
                   {"ai", QStringLiteral("02") + y},
                   {"af", QStringLiteral("06") + n}},
                  &t);
    passo(aposPasso, 10);
    atualizarLdoNovoExercicio(banco, t);
    // Has to stay ahead of the cleanup, which empties the commitments and annulments it sums.
    acumularValorAnoAnteriorLicitacao(banco, t);
    passo(aposPasso, 11);
    // Computed for the closing year while its rows still exist. A debt that comes out at -15,00 is
    // stored so here and raised to 0,00 by the first cleanup statement.
    for (const auto& [id, devido] : devidoAoFimDoAno(banco, anoNovo - 1, &t))
        banco.execute(QStringLiteral("update TBDIVIDACONSOLIDADA set VALOR_PRINCIPAL = :v where ID_DIVIDA = :id"),
                      {{"v", devido}, {"id", id}}, &t);
    for (const char* sql : kLimpezaExercicio)
        banco.execute(QString::fromLatin1(sql), {}, &t);
    passo(aposPasso, 12);
    if (anoNovo == 2021) {
        banco.execute(QStringLiteral("update TBNOTAS set CONTROLEVERSAO = 59"), {}, &t);
    } else if (anoNovo == 2022) {
        banco.execute(QStringLiteral("delete from TBReceitaFonte"), {}, &t);
        // The copy keeps the control version of the open year, whose layout
        // it has: a later build then runs its own newer steps on it, where 0
        // would replay every step from the start (the first ones reload
        // reference tables the copy already holds).
        for (const auto& [antigo, novo] : conversaoReceitas2022())
            banco.execute(
                QStringLiteral("update tbReceitaConta set ANO = '2022', RECEITA = :novo where RECEITA = :antigo"),
                {{"novo", novo}, {"antigo", antigo}}, &t);
        // Revenue rows matched by a conversion pair now carry 2022; those still marked 2021 had no
        // pair and go. Run before the loop, this would delete the rows to be converted.
        banco.execute(QStringLiteral("delete from tbReceitaConta where ANO = '2021'"), {}, &t);
        passo(aposPasso, 13);
        converterFontesContas(banco, t);
        passo(aposPasso, 14);
    }
}

// Builds the new year beside its final place and swaps it in at the end, so a failure during the
// copy or the preparation leaves an existing file of that year as it was. The current year's
// database serves only as the source of the copy.
ResultadoAbertura habilitarExercicioSeguinte(const ParametrosAbertura& p)
{
    const int anoNovo = p.anoAtual + 1;
    const QString n = QString::number(anoNovo);
    const QString destino = CaminhoBancoExercicio(p.pastaExercicio + kArquivoBancoAno, anoNovo);
    const QString pastaNova = QFileInfo(destino).path() + QLatin1Char('/');
    // In the same folder as the destination, so the final rename stays within one file system and
    // need not copy data.
    const QString temporario = pastaNova + kArquivoNovoExercicio;
    const QString anterior = destino + QStringLiteral(".anterior");
    if (!QDir().mkpath(pastaNova))
        return {false, QStringLiteral("Não foi possível criar a pasta ") + pastaNova};
    // A run that was interrupted may have left its temporary file; it is removed before the new
    // copy is made.
    QFile::remove(temporario);
    try {
        db::copiaConsistente(p.servidor, p.pastaExercicio + kArquivoBancoAno, temporario);
        // The engine writes the copy with its own mode; the year's data is
        // its owner's (or the sharing group's) as a backup's is.
        if (!protegerArquivoDados(temporario, TipoArquivoDados::Banco))
            throw db::DbError(QStringLiteral("Não foi possível proteger ") + temporario);
        {
            // The inner block ends the connection before the file is renamed, so the swap does not
            // happen under an open database.
            db::Database novo;
            novo.connect(db::Database::connectionText(p.servidor, temporario));
            // A sequence restart is not undone by a rollback: it runs first,
            // on the copy nobody else sees.
            novo.executeRaw(QStringLiteral("ALTER SEQUENCE GEN_SEQ_CAIXA RESTART WITH 0"));
            novo.atomically([&](db::Transaction& t) { prepararNovoExercicio(novo, t, anoNovo, p.aposPasso); });
            novo.disconnect();
        }
        passo(p.aposPasso, kPassoAberturaNovoPronto);
        if (QFileInfo::exists(destino)) {
            ContextoRotinas c = p.contexto;
            // The backup must hold the year about to be replaced, not the one in use, so month,
            // year and folder are pointed at the destination. For 2022 the month is 012022.
            c.competencia = QStringLiteral("01") + n;
            c.anoExercicio = n;
            c.pastaExercicio = pastaNova;
            if (!backupAntesDaRotina(c, QStringLiteral("NOVO_ANO"), p.backup)) {
                // The existing year has not been touched yet, so dropping the temporary copy is
                // enough. The empty message tells the caller not to show an error.
                QFile::remove(temporario);
                return {false, QString()};
            }
            passo(p.aposPasso, kPassoAberturaBackupFeito);
            // The year in use keeps a second name until the new one has its
            // place, which it takes in one rename: whenever the program
            // stops, DBKVEL.FDB is the old year or the complete new one.
            QFile::remove(anterior);
            if (!guardarComOutroNome(destino, anterior))
                throw db::DbError(QStringLiteral("Não foi possível guardar ") + destino);
            passo(p.aposPasso, kPassoAberturaAnteriorGuardado);
        }
        // The step that makes the new year visible. With no earlier file at the destination, the
        // backup and the second name above were skipped and this is a plain rename.
        if (!renomearPorCima(temporario, destino))
            throw db::DbError(QStringLiteral("Não foi possível gravar ") + destino);
        passo(p.aposPasso, kPassoAberturaTrocado);
        QFile::remove(anterior);
    } catch (const db::DbError& e) {
        // The temporary copy and the second name are both dropped. If the rename did not take
        // place, the old year is still under its own name, so losing the second name loses no
        // data.
        QFile::remove(temporario);
        QFile::remove(anterior);
        return {false, db::motivoFalhaBanco(e)};
    } catch (const std::exception& e) {
        // The same cleanup for failures that do not come from the database; these show their own
        // text instead of one derived from a database error.
        QFile::remove(temporario);
        QFile::remove(anterior);
        return {false, QString::fromUtf8(e.what())};
    }
    // The running program stays on the old year, so the message asks the user to leave and log in
    // to the new one.
    return {true, QStringLiteral("EXECÍCIO de ") + n + QStringLiteral(" habilitado.") + QLatin1Char('\n') +
                      QStringLiteral("Saia do Sistema e entre como o novo ano.")};
}

} // namespace tavrin
