#include "registries/ImportacaoLicitacoesTCE.h"
#include "registries/SqlLicitacao.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Download.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "registries/CadastroLicitacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <algorithm>

namespace tavrin {

namespace {

constexpr auto kSqlUnidadesGestoras = R"(
select UND_GESTORA from TBEMPRESA where UND_GESTORA is not null order by UND_GESTORA)";

constexpr auto kSqlMaiorCodigoFornecedor = R"(select max(CODIGO) from TBFORNEC)";
constexpr auto kSqlFornecedorExiste = R"(select count(*) from TBFORNEC where CPFCNPJ = :cpfcnpj)";
constexpr auto kSqlInserirFornecedor = R"(
insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, CPFCNPJ, MMAA, OPERADOR, DATACAD)
values (:codigo, :nome, :tipo, :cpfcnpj, :mmaa, :operador, :datacad))";

constexpr auto kSqlLicitacaoValor = R"(
select VALOR from TBLICITACAO where UND_GESTORA = :ug and NUMERO = :numero and TIPOLICI = :tipo)";
constexpr auto kSqlInserirLicitacaoTCE = R"(
insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, QTPROPOSTAS, OBJETOLICI, VALOR,
                         MMAA, DATACAD, OPERADOR)
values (:numero, :tipo, :ug, :descricao, :dthomolog, :qtpropostas, :objeto, :valor, :mmaa, :datacad, :operador))";

constexpr auto kSqlLerParticipanteTCE = R"(
select VALOR, DATA from TBLICIFORNEC
 where NUMERO = :numero and TIPOLICI = :tipo and FORNECEDOR = :fornecedor and UND_GESTORA = :ug)";
constexpr auto kSqlAlterarParticipanteTCE = R"(
update TBLICIFORNEC set VALOR = :valor, DATA = :data
 where NUMERO = :numero and TIPOLICI = :tipo and FORNECEDOR = :fornecedor and UND_GESTORA = :ug)";
constexpr auto kSqlContratoExiste = R"(
select count(*) from TBCONTRATO
 where NUMERO = :contrato and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
   and FORNECEDOR = :fornecedor)";
// The contract of an amendment is found by its number alone.
constexpr auto kSqlContratoDoAditivo = R"(
select first 1 LICITACAO, TIPOLICI, FORNECEDOR from TBCONTRATO where NUMERO = :contrato)";
constexpr auto kSqlAditivoExiste = R"(
select count(*) from TBADITIVOLICI
 where NUMERO = :aditivo and LICITACAO = :numero and TIPOLICI = :tipo and FORNECEDOR = :fornecedor
   and UND_GESTORA = :ug)";
QStringList codigosModalidade()
{
    QStringList r;
    for (const QString& m : modalidadesLicitacao())
        r << m.left(2);
    return r;
}

struct Secao {
    QString abertura, fechamento;
    bool exata; // the procurement section lines must be the section text alone
};

const Secao kSecoes[] = {
    {QStringLiteral("<fornecedores>"), QStringLiteral("</fornecedores>"), false},
    {QStringLiteral("<licitacao>"), QStringLiteral("</licitacao>"), true},
    {QStringLiteral("<contratos>"), QStringLiteral("</contratos>"), false},
    {QStringLiteral("<aditivos>"), QStringLiteral("</aditivos>"), false},
};

bool linhaDaSecao(const QString& linha, const QString& texto, bool exata)
{
    return exata ? linha == texto : linha.startsWith(texto);
}

// Contract dates before December 2018 belong to the participant's value
// only: the audit court's contracts start then.
bool antesDeDezembro2018(const QDate& d)
{
    return d.year() * 100 + d.month() < 201812;
}

QString competencia()
{
    return ctx().CompetenciaAtual;
}

class Gravacao {
public:
    Gravacao(db::Database& banco, db::Transaction& t) : banco_(banco), t_(t) {}

    void credores(const RespostaLicitacoesTCE& r, ResultadoImportacaoLicitacoes& res)
    {
        int maior = int(banco_.value(QString::fromUtf8(kSqlMaiorCodigoFornecedor), {}, &t_).asInteger());
        for (const CamposLinha& c : r.credores) {
            if (existe(kSqlFornecedorExiste, {{"cpfcnpj", c.texto("CPFCNPJ")}}))
                continue;
            if (gravar(
                    [&] {
                        banco_.execute(QString::fromUtf8(kSqlInserirFornecedor),
                                       {{"codigo", maior + 1},
                                        {"nome", c.texto("NOME")},
                                        {"tipo", c.texto("TIPOCREDOR")},
                                        {"cpfcnpj", c.texto("CPFCNPJ")},
                                        {"mmaa", competencia()},
                                        {"operador", ctx().CpfOperador},
                                        {"datacad", QDate::currentDate()}},
                                       &t_);
                    },
                    QStringLiteral("Erro ao importar os dados do Fornecedor ") + c.texto("NOME"), c.linha)) {
                ++maior;
                ++res.credores;
            }
        }
    }

    int licitacoes(const RespostaLicitacoesTCE& r, ResultadoImportacaoLicitacoes& res)
    {
        int novas = 0;
        for (const CamposLinha& c : r.licitacoes) {
            const db::Params chave{
                {"ug", c.texto("UND_GESTORA")}, {"numero", c.texto("NUMERO")}, {"tipo", c.texto("TIPOLICI")}};
            if (!banco_.value(QString::fromUtf8(kSqlLicitacaoValor), chave, &t_).isNull())
                continue;
            db::Params p = chave;
            p.insert(p.end(), {{"descricao", c.texto("DESCRICAO").left(120)},
                               {"dthomolog", c.data("DTHOMOLOG")},
                               {"qtpropostas", c.texto("QTPROPOSTAS").toInt()},
                               {"objeto", c.texto("OBJETOLICI").toInt()},
                               {"valor", c.valor("VALOR")},
                               {"mmaa", competencia()},
                               {"datacad", QDate::currentDate()},
                               {"operador", ctx().CpfOperador}});
            if (gravar([&] { banco_.execute(QString::fromUtf8(kSqlInserirLicitacaoTCE), p, &t_); },
                       QStringLiteral("Erro ao importar a Licitação: %1, modalidade: %2")
                           .arg(c.texto("NUMERO"), c.texto("TIPOLICI")),
                       c.linha))
                ++novas;
        }
        res.licitacoes += novas;
        return novas;
    }

    void contratos(const RespostaLicitacoesTCE& r, ResultadoImportacaoLicitacoes& res)
    {
        for (const CamposLinha& c : r.contratos) {
            const QString numero = c.texto("LICITACAO"), tipo = c.texto("TIPOLICI"), ug = c.texto("UND_GESTORA");
            const db::Params participante{
                {"numero", numero}, {"tipo", tipo}, {"fornecedor", c.texto("FORNECEDOR")}, {"ug", ug}};
            const QDate validade = c.data("VALIDADE");
            const bool antigo = antesDeDezembro2018(c.data("DATACONTRATO"));
            const QString erro =
                QStringLiteral("Erro ao importar o Contrato da Licitação %1, modalidade: %2").arg(numero, tipo);
            auto lido = lerParticipante(participante);
            if (!lido) {
                db::Params p = participante;
                p.insert(p.end(), {{"valor", antigo ? c.valor("VALOR") : Currency()}, {"data", validade}});
                if (!gravar([&] { banco_.execute(QString::fromUtf8(kSqlInserirParticipante), p, &t_); }, erro, c.linha))
                    continue;
                lido = lerParticipante(participante);
            }
            db::Params chaveContrato = participante;
            chaveContrato.emplace_back("contrato", c.texto("NUMERO"));
            if (antigo || existe(kSqlContratoExiste, chaveContrato))
                continue;

            const Currency licitado =
                banco_
                    .value(QString::fromUtf8(kSqlLicitacaoValor), {{"ug", ug}, {"numero", numero}, {"tipo", tipo}}, &t_)
                    .asCurrency();
            db::Query soma(banco_, &t_);
            soma.setSql(QString::fromUtf8(kSqlSomaParticipantes));
            soma.bind("ug", ug).bind("numero", numero).bind("tipo", tipo);
            soma.open();
            const bool temSoma = soma.field("QUANTOS").asInt() > 0;
            const Currency somaParticipantes = soma.field("SOMA").asCurrency();
            Currency valor = c.valor("VALOR");
            if ((temSoma && licitado < somaParticipantes + valor) || (!temSoma && licitado < valor)) {
                ui().warning(
                    QStringLiteral(
                        "A soma dos valores contratados da licitação  %1, modalidade: %2 supera o valor licitado!")
                        .arg(numero, tipo),
                    kCaptionSistema);
                // What is left of the ceiling, never below zero (a procurement
                // the database does not have leaves nothing).
                valor = std::max(temSoma ? licitado - somaParticipantes : licitado, Currency());
            }
            db::Params p = chaveContrato;
            p.insert(p.end(), {{"data", validade},
                               {"valor", valor},
                               {"operador", ctx().CpfOperador},
                               {"datacad", QDate::currentDate()}});
            const bool gravado = gravar(
                [&] {
                    db::Params novo = participante;
                    novo.insert(novo.end(), {{"valor", lido->valor + valor},
                                             {"data", lido->data < validade ? validade : lido->data}});
                    banco_.execute(QString::fromUtf8(kSqlAlterarParticipanteTCE), novo, &t_);
                    banco_.execute(QString::fromUtf8(kSqlInserirContrato), p, &t_);
                },
                erro, c.linha);
            if (gravado)
                ++res.contratos;
        }
    }

    void aditivos(const RespostaLicitacoesTCE& r, ResultadoImportacaoLicitacoes& res)
    {
        for (const CamposLinha& c : r.aditivos) {
            db::Query contrato(banco_, &t_);
            contrato.setSql(QString::fromUtf8(kSqlContratoDoAditivo));
            contrato.bind("contrato", c.texto("CONTRATO"));
            contrato.open();
            if (contrato.isEmpty())
                continue;
            const QString numero = contrato.field("LICITACAO").asString(), tipo = contrato.field("TIPOLICI").asString();
            const db::Params chave{{"aditivo", c.texto("NUMERO")},
                                   {"numero", numero},
                                   {"tipo", tipo},
                                   {"fornecedor", contrato.field("FORNECEDOR").asString()},
                                   {"ug", c.texto("UND_GESTORA")}};
            if (existe(kSqlAditivoExiste, chave))
                continue;
            QDate data = c.data("DATA");
            if (!data.isValid())
                data = QDate(competencia().mid(2, 4).toInt(), 12, 31);
            db::Params p = chave;
            p.insert(p.end(), {{"data", data},
                               {"valor", c.valor("VALOR")},
                               {"operador", ctx().CpfOperador},
                               {"datacad", QDate::currentDate()}});
            if (gravar([&] { banco_.execute(QString::fromUtf8(kSqlInserirAditivo), p, &t_); },
                       QStringLiteral("Erro ao importar o Aditivo: %1 da Licitação %2, modalidade: %3")
                           .arg(c.texto("NUMERO"), numero, tipo),
                       c.linha))
                ++res.aditivos;
        }
    }

private:
    struct Participante {
        Currency valor;
        QDate data;
    };

    std::optional<Participante> lerParticipante(const db::Params& chave)
    {
        db::Query q(banco_, &t_);
        q.setSql(QString::fromUtf8(kSqlLerParticipanteTCE));
        q.bind(chave);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        return Participante{q.field("VALOR").asCurrency(), q.field("DATA").asDate()};
    }

    bool existe(const char* sql, const db::Params& p)
    {
        return banco_.value(QString::fromUtf8(sql), p, &t_).asInteger() > 0;
    }

    // A row the database refuses is reported with its line and skipped: the
    // line's statements go back to the savepoint together (a contract and its
    // participant's new sum), and the import goes on.
    bool gravar(const std::function<void()>& f, const QString& mensagem, int linha)
    {
        banco_.execute(QStringLiteral("savepoint LINHA_IMPORTADA"), {}, &t_);
        try {
            f();
            banco_.execute(QStringLiteral("release savepoint LINHA_IMPORTADA"), {}, &t_);
            return true;
        } catch (const db::DbError& e) {
            banco_.execute(QStringLiteral("rollback to savepoint LINHA_IMPORTADA"), {}, &t_);
            ui().warning(
                QStringLiteral("%1 (linha %2)\r%3").arg(mensagem).arg(linha).arg(db::motivoFalhaBanco(e, &banco_)),
                kCaptionSistema);
            return false;
        }
    }

    db::Database& banco_;
    db::Transaction& t_;
};

} // namespace

const LayoutLinha& layoutCredorTCE()
{
    static const LayoutLinha l{
        QStringLiteral("fornecedores"),
        {{QStringLiteral("CPFCNPJ"), 7, 14, Campo::Digitos},
         {QStringLiteral("NOME"), 21, 80, Campo::Texto},
         {QStringLiteral("TIPOCREDOR"), 101, 1, Campo::Texto, {QStringLiteral("1"), QStringLiteral("2")}}}};
    return l;
}

const LayoutLinha& layoutLicitacaoTCE()
{
    // The description is blank-padded to position 300; a reply may stop after
    // its last letter.
    static const LayoutLinha l{QStringLiteral("licitacao"),
                               {{QStringLiteral("UND_GESTORA"), 1, 6, Campo::Digitos},
                                {QStringLiteral("NUMERO"), 7, 9, Campo::Digitos},
                                {QStringLiteral("TIPOLICI"), 16, 2, Campo::Digitos, codigosModalidade()},
                                {QStringLiteral("DTHOMOLOG"), 18, 8, Campo::Data},
                                {QStringLiteral("QTPROPOSTAS"), 26, 3, Campo::Inteiro},
                                {QStringLiteral("OBJETOLICI"),
                                 29,
                                 1,
                                 Campo::Texto,
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
                                {QStringLiteral("VALOR"), 30, 16, Campo::Valor},
                                {QStringLiteral("DESCRICAO"), 46, 255, Campo::Texto}},
                               46};
    return l;
}

const LayoutLinha& layoutContratoTCE()
{
    static const LayoutLinha l{QStringLiteral("contratos"),
                               {{QStringLiteral("UND_GESTORA"), 1, 6, Campo::Digitos},
                                {QStringLiteral("NUMERO"), 7, 12, Campo::Texto},
                                {QStringLiteral("DATACONTRATO"), 19, 8, Campo::Data},
                                {QStringLiteral("VALIDADE"), 27, 8, Campo::Data},
                                {QStringLiteral("FORNECEDOR"), 35, 14, Campo::Digitos},
                                {QStringLiteral("LICITACAO"), 49, 9, Campo::Digitos},
                                {QStringLiteral("TIPOLICI"), 58, 2, Campo::Digitos, codigosModalidade()},
                                {QStringLiteral("VALOR"), 60, 16, Campo::Valor}}};
    return l;
}

const LayoutLinha& layoutAditivoTCE()
{
    static const LayoutLinha l{QStringLiteral("aditivos"),
                               {{QStringLiteral("UND_GESTORA"), 1, 6, Campo::Digitos},
                                {QStringLiteral("CONTRATO"), 7, 12, Campo::Texto},
                                {QStringLiteral("NUMERO"), 19, 8, Campo::Texto},
                                {QStringLiteral("VALOR"), 235, 16, Campo::Valor},
                                {QStringLiteral("DATA"), 251, 8, Campo::DataLivre}}};
    return l;
}

RespostaLicitacoesTCE lerRespostaLicitacoesTCE(const QStringList& linhas)
{
    RespostaLicitacoesTCE r;
    std::vector<CamposLinha>* destinos[] = {&r.credores, &r.licitacoes, &r.contratos, &r.aditivos};
    const LayoutLinha* layouts[] = {&layoutCredorTCE(), &layoutLicitacaoTCE(), &layoutContratoTCE(),
                                    &layoutAditivoTCE()};
    int aberta = -1, linhaAbertura = 0;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        const int numero = i + 1;
        if (aberta >= 0 && linhaDaSecao(linha, kSecoes[aberta].fechamento, kSecoes[aberta].exata)) {
            aberta = -1;
            continue;
        }
        int abre = -1;
        for (int s = 0; s < 4; ++s)
            if (linhaDaSecao(linha, kSecoes[s].abertura, kSecoes[s].exata))
                abre = s;
        if (abre >= 0) {
            if (aberta >= 0)
                throw LinhaInvalida(numero, QStringLiteral("a seção %1 aberta na linha %2 não foi fechada")
                                                .arg(kSecoes[aberta].abertura)
                                                .arg(linhaAbertura));
            aberta = abre;
            linhaAbertura = numero;
            if (abre == 3)
                r.temAditivos = true;
            continue;
        }
        if (aberta >= 0 && linha.size() > 15)
            destinos[aberta]->push_back(lerLinha(*layouts[aberta], linha, numero));
    }
    if (aberta >= 0)
        throw LinhaInvalida(int(linhas.size()),
                            QStringLiteral("resposta interrompida: a seção %1 aberta na linha %2 não foi fechada")
                                .arg(kSecoes[aberta].abertura)
                                .arg(linhaAbertura));
    return r;
}

QString urlLicitacoesTCE(const QString& host, const QString& undGestora, const QString& competenciaInicial,
                         const QString& competenciaFinal)
{
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("codigo"), undGestora);
    q.addQueryItem(QStringLiteral("ci"), competenciaInicial);
    q.addQueryItem(QStringLiteral("cf"), competenciaFinal);
    q.addQueryItem(QStringLiteral("tipo"), QStringLiteral("1"));
    return base + QStringLiteral("/tramita/exportar_licitacoes.jsp?") + q.toString(QUrl::FullyEncoded);
}

QString arquivoLicitacoesTCE(const QString& undGestora)
{
    const QString pasta = ctx().TerminalService ? QStringLiteral("Importacoes/") : QStringLiteral("Config/");
    return ctx().caminhoPrograma(pasta + QStringLiteral("UG") + undGestora + QStringLiteral("P0") +
                                 ctx().CompetenciaAtual + QStringLiteral(".txt"));
}

QString perguntarCompetenciaInicial(const QString& prompt)
{
    const QString atual = ctx().CompetenciaAtual;
    auto anoMes = [](const QString& c) { return c.mid(2, 4) + c.left(2); };
    return ui().inputUntil(kCaptionSistema, prompt, atual, [&](const QString& c) {
        if (c.size() != 6)
            return false;
        bool ok = false;
        const int mes = c.left(2).toInt(&ok);
        if (!ok || mes < 1 || mes > 12)
            return false;
        c.mid(2, 4).toInt(&ok);
        return ok && anoMes(c) <= anoMes(atual);
    });
}

ResultadoImportacaoLicitacoes gravarRespostasLicitacoesTCE(db::Database& banco,
                                                           const std::vector<RespostaLicitacoesTCE>& respostas)
{
    ResultadoImportacaoLicitacoes res;
    banco.atomically([&](db::Transaction& t) {
        Gravacao g(banco, t);
        for (const RespostaLicitacoesTCE& r : respostas) {
            g.credores(r, res);
            res.licitacoesPorUnidade.push_back(g.licitacoes(r, res));
            g.contratos(r, res);
            if (r.temAditivos)
                g.aditivos(r, res);
        }
    });
    res.concluida = true;
    return res;
}

ResultadoImportacaoLicitacoes importarLicitacoesTCE(db::Database& banco, const std::function<void(int)>& progresso)
{
    auto avancar = [&](int p) {
        if (progresso)
            progresso(p);
    };
    const QString host = configuracao(kChaveHostLicitacoesTCE).trimmed();
    if (host.isEmpty()) {
        ui().warning(kMsgServicoTCENaoConfigurado, kCaptionSistema);
        return {};
    }
    const QString inicial = perguntarCompetenciaInicial(kPromptCompetenciaLicitacoes);

    db::Query unidades(banco);
    unidades.setSql(QString::fromUtf8(kSqlUnidadesGestoras));
    unidades.open();

    // Everything is downloaded and read before anything is written.
    std::vector<RespostaLicitacoesTCE> respostas;
    QStringList lidas;
    for (; !unidades.eof(); unidades.next()) {
        const QString ug = unidades.field("UND_GESTORA").asString();
        const QString arquivo = arquivoLicitacoesTCE(ug);
        avancar(0);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile::remove(arquivo);
        bool baixou = false;
        try {
            baixou = BaixarArquivoUrl(urlLicitacoesTCE(host, ug, inicial, ctx().CompetenciaAtual), arquivo);
        } catch (const std::exception&) {
            baixou = false;
        }
        if (!baixou) {
            ui().warning(kMsgFalhaComunicacaoTCE, kCaptionSistema);
            continue;
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            ui().warning(kMsgFalhaComunicacaoTCE, kCaptionSistema);
            continue;
        }
        try {
            respostas.push_back(lerRespostaLicitacoesTCE(linhasAnsi(f.readAll())));
            lidas << arquivo;
        } catch (const LinhaInvalida& e) {
            // The file stays on disk for whoever looks into it.
            ui().warning(
                QStringLiteral("Falha na importação dos dados: resposta do TCE da Unidade Gestora %1, linha %2: %3. "
                               "Nada foi importado.")
                    .arg(ug)
                    .arg(e.linha())
                    .arg(e.motivo()),
                kCaptionSistema);
            return {};
        }
        avancar(50);
    }
    if (respostas.empty())
        return {};

    ResultadoImportacaoLicitacoes res;
    try {
        res = gravarRespostasLicitacoesTCE(banco, respostas);
    } catch (const db::DbError& e) {
        ui().warning(QStringLiteral("Falha na importação dos dados: ") + db::motivoFalhaBanco(e, &banco) +
                         QStringLiteral("\rNada foi importado."),
                     kCaptionSistema);
        return {};
    }
    for (const QString& a : lidas)
        QFile::remove(a);
    avancar(100);
    for (int n : res.licitacoesPorUnidade)
        ui().info(QStringLiteral("Foram importadas %1 Licitações, para competência selecionada.").arg(n));
    avancar(0);
    return res;
}

} // namespace tavrin
