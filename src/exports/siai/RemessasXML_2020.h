#pragma once
// The planning and credit remittances of "XML (PPA/LOA)": loa.xml, ppa.xml,
// ldo.xml and the three additional-credit files, in that order, each on its
// own: a failing file has its own message and the next one still runs.
#include "exports/siai/ValoresSiai.h"
#include "exports/siai/RemessaXML.h"

#include <QStringList>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgRemessasSucesso = QStringLiteral("Arquivos gerados com sucesso!");
inline const QString kMsgErroLoaXml = QStringLiteral("ERRO, na geração do arquivo LOA.xml");
inline const QString kMsgErroPpaXml = QStringLiteral("ERRO, na geração do arquivo PPA.xml");
inline const QString kMsgErroLdoXml = QStringLiteral("ERRO, na geração do arquivo LDO.xml");
inline const QString kMsgErroCreditosEspeciaisXml =
    QStringLiteral("ERRO, na geração do arquivo do creditos_especiais.xml");
inline const QString kMsgErroCreditosExtraordinariosXml =
    QStringLiteral("ERRO, na geração do arquivo creditos_extraordinarios.xml");
inline const QString kMsgErroCreditosSuplementarXml =
    QStringLiteral("ERRO, na geração do arquivo creditos_suplementar.xml");

// The envelope of the run: the typed unit code, the CPF_GESTOR of the
// managing unit, the competência, the system's version and today.
DadosRemessa dadosRemessaSiai(db::Database& banco, const ValoresSiai& v);

inline const QString kMsgRemessaSemCpfGestor =
    QStringLiteral("O CPF do gestor não está informado em Tabelas → \"Informações da Unidade Gestora\"; os "
                   "arquivos XML o levam no envelope. Nenhum arquivo foi gerado.");
// What the envelope lacks, to say before any file; empty when complete.
QString faltaRemessaSiai(const DadosRemessa& d);

// One writer of the run; `escrever` throws on failure.
struct EscritorRemessa {
    QString mensagemErro;
    std::function<void()> escrever; // empty: not available in this version
};

// Runs every writer; answers the failure messages in order (a writer that is
// not available counts as failed: its file is not there). A writer that
// knows why it failed (FalhaArquivo) has its reason after its message.
QStringList gerarRemessasXML(const std::vector<EscritorRemessa>& escritores);

// The six writers of the button for `v`'s run; `avisar` shows loa.xml's
// revenue-without-source message.
std::vector<EscritorRemessa> escritoresRemessaSiai(db::Database& banco, const ValoresSiai& v,
                                                   const std::function<void(const QString&)>& avisar);

} // namespace tavrin
